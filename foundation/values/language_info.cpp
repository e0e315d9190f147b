// Language records: the cache, filling a record from the language table and
// the C library's locale, number/date/time texts in the language's form, the
// default and Czech text orders with their index letters, and the hooks that
// hand them to the Format engine and to CompareValues.

#include "foundation/values/language_info.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "foundation/charset.h"
#include "foundation/chartable.h"
#include "foundation/key_index.h"
#include "foundation/owned_array.h"
#include "foundation/values/format.h"
#include "foundation/values/number_text.h"
#include "foundation/values/translate.h"
#include "foundation/values/value.h"
#include "foundation/vector.h"

namespace Qor {

// ---------------------------------------------------------------- collation

enum { CLASS_SPACE, CLASS_OTHER, CLASS_DIGIT, CLASS_LETTER };

// The enum order is the sort order between classes, as CompareText compares the returned numbers
// directly. Units from 2048 up are never looked up as letters and fall to CLASS_OTHER, as do tabs
// and the NUL.
static int CharClass(int c)
{
    if(c < 2048 && IsLetterChar(c))
        return CLASS_LETTER;
    if(c >= '0' && c <= '9')
        return CLASS_DIGIT;
    return c == ' ' ? CLASS_SPACE : CLASS_OTHER;
}

// Upper-case ASCII base letter of a capital, 0 when none.
static int BaseLetter(int capital)
{
    int b = BaseAsciiChar(capital);
    return b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
}

// Bases whose accented forms differ from the plain letter only as a tie-breaker in Czech; with
// other bases the accent makes a separate letter.
static bool IsCzechAccentBase(int base)
{
    // Without the test for 0, strchr would match the string's terminating NUL and report a letter
    // with no base as accented.
    return base && std::strchr("AEINOTUY", base) != nullptr;
}

static bool IsDigitUnit(int c) { return c >= '0' && c <= '9'; }

// Works on the digits without converting them, so a run of any length cannot overflow. On a
// non-zero result a and b stay where they were.
int CompareDigitRuns(const wchar16*& a, const wchar16* a_end, const wchar16*& b, const wchar16* b_end)
{
    const wchar16* x = a;
    const wchar16* y = b;
    while(x < a_end && *x == '0')
        x++;
    while(y < b_end && *y == '0')
        y++;
    const wchar16* xe = x;
    const wchar16* ye = y;
    while(xe < a_end && IsDigitUnit(*xe))
        xe++;
    while(ye < b_end && IsDigitUnit(*ye))
        ye++;
    // Without leading zeros the longer run is the larger number: "007" against "10" leaves one
    // digit against two and gives -1.
    if(xe - x != ye - y)
        return xe - x < ye - y ? -1 : 1;
    for(; x < xe; x++, y++)
        if(*x != *y)
            return *x < *y ? -1 : 1;
    // Moving past the whole runs, zeros included, is what lets the loop in CompareText advance
    // after equal numbers.
    a = xe;
    b = ye;
    return 0;
}

static int Sign(int x) { return (x > 0) - (x < 0); }

// One walk serves both orders; czech adds the CH letter and makes every
// capital difference outside A E I N O T U Y decide at once.
static int CompareText(const wchar16* a, int la, const wchar16* b, int lb, bool czech)
{
    const wchar16* ae = a + la;
    const wchar16* be = b + lb;
    // d keeps the first accent difference and k the first case difference; both matter only if the
    // walk finds nothing stronger.
    int d = 0, k = 0;
    while(a < ae && b < be) {
        int ca = *a, cb = *b;
        int ka = CharClass(ca), kb = CharClass(cb);
        if(ka != kb)
            return ka < kb ? -1 : 1;
        if(ka == CLASS_DIGIT) {
            int r = CompareDigitRuns(a, ae, b, be);
            if(r)
                return r;
            continue;
        }
        if(ka != CLASS_LETTER) {
            if(ca != cb)
                return ca < cb ? -1 : 1;
            a++;
            b++;
            continue;
        }
        int capa = CapitalCaseChar(ca), capb = CapitalCaseChar(cb);
        int basea = BaseLetter(capa), baseb = BaseLetter(capb);
        int na = 1, nb = 1;
        bool case_counts = true;
        if(czech) {
            // CH is taken as one letter two units long. Base H puts it before I, and the capital
            // 0xFFFF puts it after plain H through the czech test below. Its case is not recorded,
            // so "Ch" and "ch" compare equal.
            if((ca | 0x20) == 'c' && a + 1 < ae && (a[1] | 0x20) == 'h') {
                capa = 0xFFFF;
                basea = 'H';
                na = 2;
                case_counts = false;
            }
            if((cb | 0x20) == 'c' && b + 1 < be && (b[1] | 0x20) == 'h') {
                capb = 0xFFFF;
                baseb = 'H';
                nb = 2;
                case_counts = false;
            }
        }
        if(basea != baseb)
            return basea < baseb ? -1 : 1;
        // In Czech "čas" sorts after "cena", because Č against C decides here. The default order
        // only notes that difference in d and goes on to A against E, which puts "čas" first.
        if(czech && capa != capb && !IsCzechAccentBase(basea))
            return capa < capb ? -1 : 1;
        if(!d)
            d = capa - capb;
        // A small letter counts 1 and a capital 0, so "a" against "A" gives 1 and the capital
        // sorts first.
        if(!k && case_counts && ca != cb)
            k = (ca != CapitalCaseChar(ca)) - (cb != CapitalCaseChar(cb));
        a += na;
        b += nb;
    }
    // Accents outrank case, but both yield to length: "É" against "EA" leaves d positive, yet the
    // result is -1 because 1 < 2.
    if(la == lb)
        return Sign(d ? d : k);
    return la < lb ? -1 : 1;
}

int CompareTextDefault(const wchar16* a, int la, const wchar16* b, int lb)
{
    return CompareText(a, la, b, lb, false);
}

int CompareTextCzech(const wchar16* a, int la, const wchar16* b, int lb)
{
    return CompareText(a, la, b, lb, true);
}

WString IndexLetterDefault(const wchar16* text)
{
    // An empty text ends here too, since its NUL is not a letter.
    if(!text || CharClass(*text) != CLASS_LETTER)
        return WString();
    return WString(text, 1);
}

// Headings follow CompareTextCzech: "chata" is listed under "Ch" and "Á" under "A", while "Č"
// keeps its own heading.
WString IndexLetterCzech(const wchar16* text)
{
    if(!text || CharClass(*text) != CLASS_LETTER)
        return WString();
    wchar16 out[2] = {(wchar16)CapitalCaseChar(*text), 0};
    // Reading text[1] is within the text, because text[0] is a letter and so not the NUL.
    if(out[0] == 'C' && CharClass(text[1]) == CLASS_LETTER && LowerCaseChar(text[1]) == 'h') {
        out[1] = 'h';
        return WString(out, 2);
    }
    int base = BaseLetter(out[0]);
    if(IsCzechAccentBase(base))
        out[0] = (wchar16)base;
    return WString(out, 1);
}

// ---------------------------------------------------------------- numbers

const char* GroupDigits(const char* text, String& out, const String& separator)
{
    const char* s = text;
    while(*s && !(*s >= '0' && *s <= '9'))
        s++;
    out.Append(text, int(s - text));
    const char* digits = s;
    while(*s >= '0' && *s <= '9')
        s++;
    int n = int(s - digits);
    if(n == 0)
        return s;
    // The first group takes 1 to 3 digits, never 0, so no separator can lead. Seven digits give (7
    // - 1) % 3 + 1 = 1, and 1234567 is split as 1, 234, 567.
    int group = (n - 1) % 3 + 1;
    out.Append(digits, group);
    for(const char* p = digits + group; p < s; p += 3) {
        out.Append(separator);
        out.Append(p, 3);
    }
    return s;
}

String LanguageInfo::FormatDouble(int count, unsigned flags, int exponent_digits, double x) const
{
    // Values this far below zero, negative infinity included, give an empty text.
    if(x < -1e307)
        return String();
    // A record without locale data has no point; a number must keep one.
    String point = flags & DTF_DECIMAL_COMMA ? String(",") : decimal_point.IsEmpty() ? String(".") : decimal_point;
    // An empty separator makes GroupDigits copy the digits unchanged.
    String separator = flags & DTF_NO_THOUSANDS ? String() : thousand_separator;
    // The generator writes '.' so that the point can be found and replaced.
    String s = DoubleToGeneralText(count, flags & ~(DTF_DECIMAL_COMMA | DTF_NO_THOUSANDS), exponent_digits, x);
    if(s.IsEmpty())
        return String();
    String out;
    // A leading minus sign is copied along with the integer digits, and p stops right after them,
    // at the point if there is one.
    const char* p = GroupDigits(s.Begin(), out, separator);
    if(*p == '.') {
        out.Append(point);
        // Fraction digits are copied here directly so that GroupDigits does not put separators
        // into them.
        const char* f = ++p;
        while(*p >= '0' && *p <= '9')
            p++;
        out.Append(f, int(p - f));
    }
    // What remains is an exponent, if any; up to three exponent digits form a single group and get
    // no separator.
    p = GroupDigits(p, out, separator);
    out.Append(p);
    return out;
}

String LanguageInfo::FormatDate(Date date) const
{
    // Set does not fill date_format or time_format, so both stay empty until someone assigns a
    // pattern to the record.
    return FormatDateByPattern(date, date_format.Begin(), language);
}

String LanguageInfo::FormatTime(Time time) const
{
    return FormatTimeByPattern(time, time_format.Begin(), language);
}

// ---------------------------------------------------------------- records

int FindLanguageRow(LanguageCode code)
{
    code &= LANGUAGE_AND_COUNTRY_MASK;
    if(code == 0)
        return -1;
    for(int i = 0; language_table_codes[i]; i++)
        if(language_table_codes[i] == code)
            return i;
    return -1;
}

String LanguageLocaleName(LanguageCode code)
{
    // The charset is removed first, as its name would lengthen the text and let a code without a
    // country pass the length test. Five characters mean all four letters are present, with '-' at
    // index 2.
    String text = LanguageCodeToText(SetLanguageCharset(code, 0));
    if(text.GetLength() < 5)
        return String();
    String out;
    out.AppendChar(LowerCaseChar(text[0]));
    out.AppendChar(LowerCaseChar(text[1]));
    out.AppendChar('_');
    out.AppendChar(CapitalCaseChar(text[3]));
    out.AppendChar(CapitalCaseChar(text[4]));
    return out;
}

static WString LocaleText(nl_item item)
{
    // The result belongs to the C library and may be overwritten by a later call, so it is decoded
    // at once.
    const char* s = nl_langinfo(item);
    return s ? DecodeText(s, (int)std::strlen(s)) : WString();
}

// Reads whatever locale the process has at the moment, so Set calls it only between switching to
// the language's locale and switching back.
static void ReadLocale(LanguageInfo& info)
{
    const lconv* lc = localeconv();
    info.decimal_point = lc && lc->decimal_point ? lc->decimal_point : "";
    info.thousand_separator = lc && lc->thousands_sep ? lc->thousands_sep : "";
    static const nl_item months[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                       MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    static const nl_item short_months[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6,
                                             ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    // The C library's DAY_1 is Sunday; starting at DAY_2 puts Monday at index 0.
    static const nl_item days[7] = {DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_1};
    static const nl_item short_days[7] = {ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7, ABDAY_1};
    for(int i = 0; i < 12; i++) {
        info.wmonth[i] = LocaleText(months[i]);
        info.wshort_month[i] = LocaleText(short_months[i]);
    }
    for(int i = 0; i < 7; i++) {
        info.wday[i] = LocaleText(days[i]);
        info.wshort_day[i] = LocaleText(short_days[i]);
    }
}

// Names come from the table row and separators and calendar names from the locale. A code without
// a row keeps only its number here, with the default order and index letter from the member
// initializers.
void LanguageInfo::Set(LanguageCode code)
{
    language = code;
    int row = FindLanguageRow(code);
    if(row < 0)
        return;
    const char* text = language_table_texts[row];
    const char* tab1 = std::strchr(text, '\t');
    const char* tab2 = tab1 ? std::strchr(tab1 + 1, '\t') : nullptr;
    // Both tabs are needed to delimit the two names; without them the record is left as for an
    // unknown code.
    if(!tab2)
        return;
    english_name = String(text, int(tab1 - text));
    native_name = String(tab1 + 1, int(tab2 - tab1 - 1));
    if(tab2[1]) { // the identifier's high byte; a zero one would end the text
        if(SetLanguageCharset(code, 0) == LANGUAGE_CS_CZ) {
            compare = CompareTextCzech;
            index_letter = IndexLetterCzech;
        }
        else {
            compare = CompareTextDefault;
            index_letter = IndexLetterDefault;
        }
        // The saved name lives in the C library's buffer, which the next
        // setlocale may overwrite: keep a copy.
        const char* current = setlocale(LC_ALL, nullptr);
        String saved = current ? current : "C";
        String name = LanguageLocaleName(code);
        // A failed setlocale returns null and changes nothing, so there is nothing to restore. The
        // separators and wide names then stay as they were, empty in a new record, and
        // FormatDouble falls back to '.'.
        if(!name.IsEmpty() && setlocale(LC_ALL, name.Begin())) {
            ReadLocale(*this);
            setlocale(LC_ALL, saved.Begin());
        }
    }
    for(int i = 0; i < 12; i++) {
        month[i] = String(wmonth[i]);
        short_month[i] = String(wshort_month[i]);
    }
    for(int i = 0; i < 7; i++) {
        day[i] = String(wday[i]);
        short_day[i] = String(wshort_day[i]);
    }
}

namespace {

// The two containers run in parallel: the position of a code in codes is the position of its
// record in records.
struct LanguageCache {
    KeyIndex<int> codes;
    OwnedArray<LanguageInfo> records;
};

} // namespace

LanguageInfo& GetLanguageInfo(LanguageCode language)
{
    static LanguageCache cache;
    if(language == 0)
        language = GetCurrentLanguage();
    // Dropping the charset makes "EN-US" and "EN-US UTF-8" share one record.
    LanguageCode key = SetLanguageCharset(language, 0);
    int i = cache.codes.Find(key);
    if(i >= 0)
        return cache.records[i];
    LanguageInfo& info = cache.records.Add();
    // Each new record must be matched by exactly one new key in the same call, or later lookups
    // would return the wrong language. Unknown codes are cached as well.
    cache.codes.Add(key);
    info.Set(key);
    return info;
}

// ---------------------------------------------------------------- hooks

static String LanguageDouble(LanguageCode language, int count, unsigned flags, int exponent_digits, double x)
{
    return GetLanguageInfo(language).FormatDouble(count, flags, exponent_digits, x);
}

static int LanguageTextCompare(const wchar16* a, int la, const wchar16* b, int lb, LanguageCode language)
{
    // compare has a default initializer, so it can be called even for a language that is not in
    // the table.
    return GetLanguageInfo(language).compare(a, la, b, lb);
}

// Installs both hooks; records are still built lazily, when a hook first asks for a language.
void RegisterLanguageCollation()
{
    SetLanguageDoubleFunction(LanguageDouble);
    SetValueTextCompare(LanguageTextCompare);
}

} // namespace Qor
