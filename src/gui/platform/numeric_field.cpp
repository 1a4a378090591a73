#include "platform/numeric_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include <limits>
#include <string>

#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/format_settings.h"

namespace velomar {

namespace {

QString FromCore(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

QChar DecimalSeparator() { return FromCore(std::string(1, FormatSettings().DecimalSeparator)).front(); }

// Lets through what a user may type: a leading minus sign when the minimum is
// negative, digits, and one decimal separator followed by at most the field's
// count of decimals. The separator is looked up on every change, so the field
// follows the current format settings.
class TNumericValidator : public QValidator {
public:
    explicit TNumericValidator(TNumericField* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int&) const override {
        const QChar separator = DecimalSeparator();
        qsizetype start = 0;
        if (!input.isEmpty() && input.front() == QLatin1Char('-')) {
            if (field_->MinValue() >= 0) return Invalid;
            start = 1;
        }
        qsizetype point = -1;
        for (qsizetype i = start; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
            if (c == separator && point < 0 && field_->Decimals() > 0) {
                point = i;
                continue;
            }
            return Invalid;
        }
        if (point >= 0 && input.size() - point - 1 > field_->Decimals()) return Invalid;
        return input.size() == start ? Intermediate : Acceptable;
    }

private:
    TNumericField* field_;
};

}  // namespace

TNumericField::TNumericField(QWidget* parent)
    : QLineEdit(parent),
      minValue_(std::numeric_limits<double>::lowest()),
      maxValue_(std::numeric_limits<double>::max()) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TNumericValidator(this));
    SetValue(0);
}

void TNumericField::SetDecimals(int decimals) {
    const double value = Value();
    decimals_ = decimals < 0 ? 0 : decimals;
    SetValue(value);
}

void TNumericField::SetMinValue(double value) { minValue_ = value; }

void TNumericField::SetMaxValue(double value) { maxValue_ = value; }

double TNumericField::Value() const {
    const TFormatSettings& fs = FormatSettings();
    std::string text = Utf8ToCp1252(this->text().toStdString());
    if (fs.ThousandSeparator != '\0' && fs.ThousandSeparator != fs.DecimalSeparator) {
        std::erase(text, fs.ThousandSeparator);
    }
    double value = 0;
    if (!TryStrToFloat(text, value, fs.DecimalSeparator)) return 0;
    return value;
}

void TNumericField::SetValue(double value) {
    setText(FormatValue(value, decimals_, FormatSettings().DecimalSeparator));
}

QString TNumericField::FormatValue(double value, int decimals, char decimalSeparator) {
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = decimalSeparator;
    fs.ThousandSeparator = '\0';
    return FromCore(FormatNumber(value, decimals, fs));
}

void TNumericField::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString typed = event->text();
    if (!(event->modifiers() & commands) && typed.size() == 1) {
        const QChar c = typed.front();
        if (c == QLatin1Char('-')) {
            // The minus sign is no character of the text: it switches the sign.
            if (minValue_ < 0 && !isReadOnly()) ToggleSign();
            event->accept();
            return;
        }
        // The keypad's decimal key gives "." or "," by keyboard layout; both
        // mean the separator of the format settings.
        if ((event->modifiers() & Qt::KeypadModifier) &&
            (c == QLatin1Char('.') || c == QLatin1Char(',')) && c != DecimalSeparator()) {
            if (!isReadOnly()) insert(QString(DecimalSeparator()));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TNumericField::ToggleSign() {
    QString t = text();
    int pos = cursorPosition();
    if (t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        if (pos > 0) --pos;
    } else {
        t.prepend(QLatin1Char('-'));
        ++pos;
    }
    // Through the editor, so that undo and the modified flag see the change.
    selectAll();
    insert(t);
    setCursorPosition(pos);
}

void TNumericField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup menu or another window taking the focus is no leaving of the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const double value = Value();
    SetValue(value);
    if (value < minValue_ || value > maxValue_) emit InvalidEntry(value);
}

}  // namespace velomar
