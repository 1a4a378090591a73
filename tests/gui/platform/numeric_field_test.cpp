/*
 * Drives the number field with key presses, set texts and focus events, and compares the text it
 * shows with the number it reads. Where a test covers both languages, a scope object switches the
 * format settings for one pass. Other tests expect a decimal comma without opening a scope, so
 * they depend on the settings outside being German. Typing, setting a text and leaving the field
 * are kept apart, because each follows different rules.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "platform/format_settings.h"
#include "platform/numeric_field.h"

namespace velomar {
namespace {

TFormatSettings Fs(bool german) { return german ? TFormatSettings::German() : TFormatSettings::English(); }

// A field as the options dialog uses them: one decimal and a range.
struct TField {
    // The start value may lie outside the range, as 0 does with a minimum of 0.1; tests that do
    // this clear the text before typing.
    TField(double min, double max, double value) {
        field.SetDecimals(1);
        field.SetMinValue(min);
        field.SetMaxValue(max);
        field.SetValue(value);
    }
    TNumericField field;
};

void LeaveField(TNumericField& field, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    // The event is handled before sendEvent returns, so callers can check at once, and neither a
    // visible window nor real focus is needed.
    QApplication::sendEvent(&field, &event);
}

TEST(NumericField, ShowsItsValueWithFixedDecimalsAndNoThousandsSeparator) {
    struct Case {
        bool german;
        double value;
        int decimals;
        const char* shown;
    };
    // Values are rounded to the fixed decimals, 1234.56 to 1234,6. What rounds to zero loses its
    // sign: -0.04 shows as 0,0.
    const Case cases[] = {
        {true, -48.0, 1, "-48,0"},   {false, -48.0, 1, "-48.0"},  {true, 5.0, 1, "5,0"},
        {true, 1234.56, 1, "1234,6"}, {false, 1234567.25, 2, "1234567.25"},
        {true, 9999, 0, "9999"},     {true, -0.04, 1, "0,0"},     {true, 0.1, 3, "0,100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Opened before the field is filled and alive until the pass ends, so the text is made
        // under the chosen separator.
        TScopedFormatSettings scope(Fs(c.german));
        TNumericField field;
        field.SetDecimals(c.decimals);
        field.SetValue(c.value);
        EXPECT_EQ(field.text(), QString::fromLatin1(c.shown));
    }
}

TEST(NumericField, ValueIsTheNumberTheTextReads) {
    struct Case {
        bool german;
        const char* text;
        double value;
    };
    // Thousands separators are accepted when reading although the field does not write them. Text
    // without a number, such as a lone minus or letters, reads as 0.
    const Case cases[] = {
        {true, "-48,0", -48.0}, {false, "-48.0", -48.0},      {true, "1.234,5", 1234.5},
        {false, "1,234.5", 1234.5}, {true, "7", 7.0},          {true, "", 0.0},
        {true, "-", 0.0},       {true, "0,1", 0.1},            {true, "abc", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TScopedFormatSettings scope(Fs(c.german));
        TNumericField field;
        field.SetDecimals(1);
        // Set by code, which gets past the key filter; letters could not be typed.
        field.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(field.Value(), c.value);
    }
}

TEST(NumericField, TypingAcceptsDigitsAndTheDecimalSeparatorOnly) {
    struct Case {
        const char* name;
        bool german;
        double min;
        const char* keys;
        const char* shown;
    };
    // The minimum matters as well as the language: it decides whether a minus is accepted. In 3,14
    // the last digit is dropped because the field has one decimal.
    const Case cases[] = {
        {"letters and blanks refused", true, 0.1, "1a2 b", "12"},
        {"German separator", true, 0.1, "2,5", "2,5"},
        {"point refused in German", true, 0.1, "2.5", "25"},
        {"comma refused in English", false, 0.1, "2,5", "25"},
        {"English separator", false, 0.1, "2.5", "2.5"},
        {"one separator only", true, 0.1, "1,2,3", "1,2"},
        {"no more decimals than fixed", true, 0.1, "3,14", "3,1"},
        {"minus ignored where the minimum is positive", true, 0.1, "-7", "7"},
        {"plus sign refused", true, -10, "+7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScopedFormatSettings scope(Fs(c.german));
        TField f(c.min, 9999, 0);
        f.field.clear();
        QTest::keyClicks(&f.field, QString::fromLatin1(c.keys));
        EXPECT_EQ(f.field.text(), QString::fromLatin1(c.shown));
    }
}

TEST(NumericField, MinusSignSwitchesTheSignWhereverTheCursorIs) {
    TField f(-9999, 9999, -48.0);
    f.field.setCursorPosition(3);  // -48|,0
    QTest::keyClick(&f.field, Qt::Key_Minus);
    EXPECT_EQ(f.field.text(), QStringLiteral("48,0"));
    EXPECT_DOUBLE_EQ(f.field.Value(), 48.0);
    // The removed sign stood before the cursor, so the position moves from 3 to 2 and stays behind
    // the 8.
    EXPECT_EQ(f.field.cursorPosition(), 2);

    // Typing goes on where the cursor was.
    QTest::keyClick(&f.field, Qt::Key_5);
    EXPECT_EQ(f.field.text(), QStringLiteral("485,0"));

    f.field.setCursorPosition(5);
    QTest::keyClick(&f.field, Qt::Key_Minus);
    EXPECT_EQ(f.field.text(), QStringLiteral("-485,0"));
    // The added sign moves the cursor from 5 to 6, which is still the end of the text.
    EXPECT_EQ(f.field.cursorPosition(), 6);
    // Setting a line edit's text from code clears this flag, so a switched sign must be marked as
    // an edit by the user.
    EXPECT_TRUE(f.field.isModified());

    // On an emptied field the sign comes first, the digits after it.
    f.field.clear();
    QTest::keyClicks(&f.field, QStringLiteral("-12"));
    EXPECT_EQ(f.field.text(), QStringLiteral("-12"));
    EXPECT_DOUBLE_EQ(f.field.Value(), -12.0);
}

TEST(NumericField, MinusSignIsIgnoredWhereTheMinimumIsNotNegative) {
    // Zero is the boundary: a minimum of exactly 0 already rules out the minus sign.
    for (double min : {0.0, 0.1}) {
        TField f(min, 9999, 5.0);
        QTest::keyClick(&f.field, Qt::Key_Minus);
        EXPECT_EQ(f.field.text(), QStringLiteral("5,0"));
        EXPECT_DOUBLE_EQ(f.field.Value(), 5.0);
    }
}

TEST(NumericField, KeypadDecimalKeyGivesTheSeparator) {
    TScopedFormatSettings scope(TFormatSettings::German());
    TField f(0.1, 9999, 0);
    f.field.clear();
    QTest::keyClick(&f.field, Qt::Key_1);
    // The keypad modifier makes the difference: an ordinary point is refused under German
    // settings.
    QTest::keyClick(&f.field, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&f.field, Qt::Key_5);
    EXPECT_EQ(f.field.text(), QStringLiteral("1,5"));
}

TEST(NumericField, LeavingOutsideTheRangeNotifiesAndKeepsTheValue) {
    struct Case {
        const char* typed;
        bool invalid;
        const char* shown;
    };
    // Both limits belong to the range, so 0,1 and 9999 pass. An emptied field reads as 0, which is
    // below the minimum, and 10000 is reported but not cut to 9999.
    const Case cases[] = {
        {"0", true, "0,0"},        {"0,0", true, "0,0"},  {"", true, "0,0"},
        {"0,1", false, "0,1"},     {"7", false, "7,0"},   {"9999", false, "9999,0"},
        {"10000", true, "10000,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TField f(0.1, 9999, 5.0);
        QSignalSpy spy(&f.field, &TNumericField::InvalidEntry);
        f.field.clear();
        QTest::keyClicks(&f.field, QString::fromLatin1(c.typed));
        LeaveField(f.field);
        EXPECT_EQ(f.field.text(), QString::fromLatin1(c.shown));
        // Ends the test on a wrong count, since the next check reads the first recorded signal.
        ASSERT_EQ(spy.count(), c.invalid ? 1 : 0);
        if (c.invalid) {
            EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), f.field.Value());
        }
    }
}

TEST(NumericField, APopupTakingTheFocusIsNoLeaving) {
    TField f(0.1, 9999, 5.0);
    QSignalSpy spy(&f.field, &TNumericField::InvalidEntry);
    // 0 is below the minimum, so a real leaving would both raise the signal and rewrite the text
    // as 0,0.
    f.field.setText(QStringLiteral("0"));
    LeaveField(f.field, Qt::PopupFocusReason);
    // Switching to another window is treated like a popup: the entry stays as typed, unchecked and
    // unformatted.
    LeaveField(f.field, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(f.field.text(), QStringLiteral("0"));
}

TEST(NumericField, ChangingTheDecimalsShowsTheValueAnew) {
    TField f(-9999, 9999, -48.0);
    f.field.SetDecimals(3);
    EXPECT_EQ(f.field.text(), QStringLiteral("-48,000"));
    f.field.SetDecimals(0);
    EXPECT_EQ(f.field.text(), QStringLiteral("-48"));
    // Without decimals there is no separator to type.
    f.field.clear();
    // The comma is refused but the digits around it are kept, so 4,5 becomes 45.
    QTest::keyClicks(&f.field, QStringLiteral("4,5"));
    EXPECT_EQ(f.field.text(), QStringLiteral("45"));
}

}  // namespace
}  // namespace velomar
