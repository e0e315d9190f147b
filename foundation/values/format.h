// Format: placeholders with positions, options and ids turned into text by
// formatter functions that a registry selects by (id, value type); the date
// and time pattern formatter and the printf bridge.
#pragma once

#include "foundation/string.h"
#include "foundation/values/date.h"
#include "foundation/values/language_code.h"
#include "foundation/values/time.h"
#include "foundation/values/value.h"
#include "foundation/vector.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace Qor {

// What every formatter receives.
struct FormatItem {
    LanguageCode language; // the language the engine was called with
    Value arg;             // the argument at the placeholder's position
    String options;        // the text between the '%' and the id
    String id;             // the id that selected the formatter, after any shortening
};

using Formatter = String (*)(const FormatItem& item);

// The type number that stands for any type in the registry.
enum { FORMAT_ANY_TYPE = 7 };

// Adds (id, type) unless it is present: the first registration wins.
void RegisterFormatter(int type_number, const char* id, Formatter formatter);
// The standard ids, once per process.
void RegisterStandardFormatters();
// The formatter of exactly (id, type), null when none.
Formatter FindFormatter(const String& id, int type_number);

// The engine. Errors never throw: they become "<invalid pos=N>" or "<invalid padding>"
// inside the result; an id no formatter takes gives its letters back to the text from
// its end, down to the empty id that serves every type. Format texts may come from
// translation files, so nothing in them can make the engine read past args or hand
// unchecked text to the C library.
String FormatValues(LanguageCode language, const char* format, const Value* args[], int count);

// An argument of the engine: a Value, or a text the caller gave, which the engine writes
// as it is where the standard "s" formatter takes it plainly and boxes into a Value only
// where another formatter needs one.
class FormatArg {
public:
    FormatArg() = default; // the empty text
    FormatArg(const Value& v) : value(&v) {}
    FormatArg(const char* s) : text(s ? s : ""), length(s ? (int)std::strlen(s) : 0) {}
    FormatArg(const String& s) : text(s.Begin()), length(s.GetLength()) {}

    bool IsText() const { return !value; }
    const char* GetText() const { return text; }
    int GetLength() const { return length; }
    // What the argument is as a Value; a text is copied into box.
    const Value& Get(Value& box) const { return value ? *value : (box = Value(String(text, length))); }
    int GetTypeNumber() const { return value ? value->GetTypeNumber() : STRING_V; }
    bool IsNull() const { return value ? value->IsNull() : length == 0; }

private:
    const Value* value = nullptr;
    const char* text = "";
    int length = 0;
};

String FormatArgs(LanguageCode language, const char* format, std::initializer_list<FormatArg> args);

// Arguments that the engine takes without boxing texts; any other type goes through Value.
template <class T>
inline constexpr bool IS_FORMAT_TEXT = std::is_pointer_v<std::decay_t<T>> &&
                                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>, char>;
template <class T>
concept FormatDirectArg = std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, String> ||
                          std::is_same_v<T, Value> || IS_FORMAT_TEXT<T>;

namespace FormatDetail {
inline const char* Direct(const char* s) { return s; }
inline const String& Direct(const String& s) { return s; }
inline const Value& Direct(const Value& v) { return v; }
inline Value Direct(int x) { return Value(x); }
inline Value Direct(double x) { return Value(x); }
} // namespace FormatDetail

LanguageCode FormatLanguage(); // the current language

// The format text. "%%" is a '%'; any other '%' starts a placeholder, which ends in an id: a
// run of letters, possibly empty, that picks the formatter together with the argument's type.
// Between the '%' and the id, each part optional:
// - "N:" or "N$": the argument at position N, counted from 1; without it the placeholder
//   takes the argument after the one used last.
// - "N>", "N<", "N=": the text right-aligned, left-aligned or centred in N characters, and
//   cut to N characters when it is longer.
// - "*": a width or position taken from the next argument ("%*>d", "%*:s"); before the id it
//   passes a printf width on ("%*d").
// - "...~": what stands before the '~' is the text of a Null argument ("%[none]~s"); all of
//   it, so a width goes after the '~': "%[-]~5d" pads 42 to "   42" and gives a Null as "-",
//   while "%5[-]~d" gives 42 as "42" and a Null as "5-".
// - "[...]": options taken as they are, whatever characters they hold.
// - anything else is options for the formatter: printf flags, width and precision for the
//   printf-like ids ("%-28s", "%10d", "%05d", "%.2f"), the formatter's own syntax for others.
// The ids: "d", "i", "x", "X", "o", "c" (and "ld", "lld"...) and "e", "f", "g" convert a number
// as printf does; "s" gives a text with printf's width and precision counted in characters,
// but of a number it chooses a text by the number from the options ("%[1:file;files]s"), empty
// without them; the empty id gives a number as an integer, a date or a time in the language's
// pattern and any other value as its standard text; "Month", "Mon", "Day", "Dy" (also in
// lower case and capitals) name a month 1-12 or weekday 0-6; "n" and "v" write a number with
// so many decimals or significant digits ("%3nf"); "a" and "r" as letters or Roman numerals;
// "vt" any value's standard text. Letters that no formatter takes for the argument's type go
// back to the text from the end ("%dth" of 5 is "5th"); a '`' ends the id ("%d`x" is "5x").
// A position past the arguments gives "<invalid pos=N>" (N from 0), a width over 1000
// "<invalid padding>", in the text.
//
//     Format("%d files", 3)                  "3 files"
//     Format("%2:s %1:s", "world", "hello")  "hello world"
//     Format("%-8s|%6.2f", "pi", 3.14159)    "pi      |  3.14"
//     Format("%5>d|%5<s|", 42, "abcdefgh")   "   42|abcde|"
//     Format("%d %[1:file;files]s", n, n)    "1 file", "2 files"
//     Format("%[none]~s", Value())           "none"
//     Format("%Month %d%%", 3, 50)           "March 50%"

// The engine in the current language. Ints and doubles become Values on the stack, texts
// are taken as they are.
template <class... A>
    requires(sizeof...(A) > 0 && (FormatDirectArg<A> && ...))
String Format(const char* format, const A&... args)
{
    return FormatArgs(FormatLanguage(), format, { FormatArg(FormatDetail::Direct(args))... });
}

String Format(const char* format, const Value& a1);
String Format(const char* format, const Value& a1, const Value& a2);
String Format(const char* format, const Value& a1, const Value& a2, const Value& a3);
String Format(const char* format, const Value& a1, const Value& a2, const Value& a3, const Value& a4);
String Format(const char* format, const Value& a1, const Value& a2, const Value& a3, const Value& a4,
              const Value& a5, const Value& a6);
String Format(const char* format, const Vector<Value>& args);

// Cuts text to its first n characters (16-bit units under UTF-8, bytes otherwise); a
// character beyond U+FFFF that the cut would halve is left out whole.
void TruncateToCharacters(String& text, int n);

// printf into a String. The format is the caller's own (checked by the compiler),
// never a text from outside; the result may have any length.
String PrintfToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
String VPrintfToString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
String UIntToText(unsigned value);

// "%" + the printf flags, width ('.' and precision) that options hold, in that order, +
// conversion (at most three letters); widths and precisions past NUMBER_TEXT_MAX_PAD are
// capped. Options may come from translation files: nothing else reaches the C library.
// spec needs 32 bytes.
void MakePrintfSpec(char* spec, const String& options, const char* conversion);

// Pattern letters D, M, Y, h, H, m, s; '<am/pm>' picks by hour (0..11 the first
// text); '`' quotes a character. Null gives the empty text, an empty pattern the
// standard date or time text. The language does not change the result.
String FormatDateByPattern(Date date, const char* pattern, LanguageCode language);
String FormatTimeByPattern(Time time, const char* pattern, LanguageCode language);

// Seams for services built elsewhere: the standard text of any value (used by "vt";
// Value::ToString until the converters install theirs) and the language form of
// number texts (plain DoubleToGeneralText until language information installs its own).
using ValueTextFunction = String (*)(const Value& v);
using LanguageDoubleFunction = String (*)(LanguageCode language, int count, unsigned flags, int exponent_digits,
                                          double x);
void SetFormatValueFunction(ValueTextFunction f);
void SetLanguageDoubleFunction(LanguageDoubleFunction f);
String FormatValueText(const Value& v);
String LanguageDoubleText(LanguageCode language, int count, unsigned flags, int exponent_digits, double x);

} // namespace Qor
