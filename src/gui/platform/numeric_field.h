#pragma once
// A one-line input for a decimal number with a fixed count of decimals, a
// minimum and a maximum.

#include <QLineEdit>

namespace velomar {

class TNumericField : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumericField(QWidget* parent = nullptr);

    // Digits after the decimal separator, 0 or more. Changing it shows the value anew.
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);

    double MinValue() const { return minValue_; }
    void SetMinValue(double value);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value);

    // The number the text reads, thousands separators ignored; 0 for a text
    // that reads no number (empty, a lone sign).
    double Value() const;
    // Shows Value with Decimals decimals and the current decimal separator,
    // without thousands separators.
    void SetValue(double value);

    // Value formatted the way the field shows it: -48,0 with Decimals 1 and a
    // decimal comma.
    static QString FormatValue(double value, int decimals, char decimalSeparator);

signals:
    // The focus left the field while its value lay outside MinValue..MaxValue.
    // The value stays as typed.
    void InvalidEntry(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ToggleSign();

    int decimals_ = 0;
    double minValue_ = 0;
    double maxValue_ = 0;
};

}  // namespace velomar
