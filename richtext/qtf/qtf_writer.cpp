// Writing paragraphs, part lists with their tables, and whole documents as Qtf.
#include "richtext/qtf/qtf_writer.h"

#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/key_map.h"
#include "foundation/values/language_code.h"
#include "richtext/qtf/qtf_common_internal.h"
#include "richtext/table/rich_table.h"

#include <cstdio>

namespace Qor {

namespace {

void LineBreak(String& out, bool crlf)
{
    if(crlf)
        out.Append("\r\n", 2);
}

// One unit, escapes included (the reader takes U+EE00-U+EEFF in three bytes back as themselves).
void AppendUtf8(String& out, int c)
{
    // Callers pass only units from 0x80, so there is no one-byte case. U+20AC takes the other
    // branch and gives E2 82 AC; a surrogate without its partner goes that way too.
    if(c < 0x800) {
        out.AppendChar(0xC0 | c >> 6);
        out.AppendChar(0x80 | (c & 0x3F));
    }
    else {
        out.AppendChar(0xE0 | c >> 12);
        out.AppendChar(0x80 | ((c >> 6) & 0x3F));
        out.AppendChar(0x80 | (c & 0x3F));
    }
}

// Binary object data: groups of up to 7 bytes behind a header holding their high bits.
void WriteBinary(String& out, const String& data, bool crlf)
{
    LineBreak(out, crlf);
    int groups = 0;
    // Bit k of the header is the high bit of byte k, and every byte written has its own high bit
    // set, so no NUL or markup character can appear in the data. The bytes 41 C8 05 give the
    // header 82, then C1 C8 85.
    for(int i = 0; i < data.GetLength(); i += 7) {
        int n = std::min(7, data.GetLength() - i);
        int header = 0x80;
        for(int k = 0; k < n; k++)
            header |= (data[i + k] >> 7) << k;
        out.AppendChar(header);
        for(int k = 0; k < n; k++)
            out.AppendChar(data[i + k] | 0x80);
        // Ten full groups make a line of 80 bytes.
        if(++groups % 10 == 0)
            LineBreak(out, crlf);
    }
    LineBreak(out, crlf);
}

// The backquoted form drops bytes below 32 (and a NUL would end the whole text): data
// holding one goes in the binary form, which keeps every byte.
bool FitsTextForm(const String& data)
{
    // The cast matters where char is signed: a byte such as 0xE9 would be negative and count as
    // one below 32.
    for(int c : data)
        if((byte)c < 32)
            return false;
    return true;
}

// The output length right after the closing backquote when the data went in the
// backquoted text form, else -1.
int WriteObject(String& out, const EmbeddedObject& o, bool crlf)
{
    LineBreak(out, crlf);
    out.Append("@@");
    // A NUL would end the whole text: it is the one byte a name cannot carry.
    for(int c : o.GetTypeName())
        if(IsQtfObjectNameChar((byte)c))
            out.AppendChar(c);
        else if(c) {
            // A character outside the set a name may hold plainly is kept by escaping it.
            out.AppendChar('`');
            out.AppendChar(c);
        }
    out.AppendChar(':');
    // The sign between width and height carries the keep-ratio flag: 100&50 keeps the ratio,
    // 100*50 does not.
    AppendInt(out, o.GetSize().cx);
    out.AppendChar(o.IsKeepRatio() ? '&' : '*');
    AppendInt(out, o.GetSize().cy);
    if(o.GetYDelta()) {
        out.AppendChar('/');
        AppendInt(out, o.GetYDelta());
    }
    // Without a known type the raw data is written, and always in the binary form, since nothing
    // says that it is text.
    const RichObjectType* type = o.GetType();
    String data = type ? type->WriteData(o.GetData()) : o.GetData().ToString();
    if(type && type->IsTextData() && FitsTextForm(data)) {
        out.AppendChar('`');
        for(int c : data) {
            // A backquote in the data is doubled, because a single one ends it.
            if(c == '`')
                out.AppendChar('`');
            out.AppendChar(c);
        }
        out.AppendChar('`');
        // The end is taken before the line break: when a break is written, the output is already
        // longer than end, and the caller's test for a touching backquote fails, as it should.
        int end = out.GetLength();
        LineBreak(out, crlf);
        return end;
    }
    WriteBinary(out, data, crlf);
    return -1;
}

} // namespace

// Formats are written as differences: the paragraph's against style, and each part's against style
// in a bracket group of its own. A part that differs in nothing is written without brackets.
void WriteQtfParagraph(String& out, const UnpackedParagraph& p, const ParagraphFormat& style, int charset, int language,
                       bool crlf)
{
    int line_start = out.GetLength();
    WriteQtfParaFormat(out, p.format, style);
    int plang;
    if(!p.part.IsEmpty()) {
        // The language of the last part is announced for the whole paragraph, so the parts are
        // compared with it and not with the document's.
        plang = p.part.Top().format.language;
        WriteQtfLanguage(out, plang, language);
    }
    else {
        // An empty paragraph has no part to carry its character format and language, so they are
        // written with the paragraph's own format.
        WriteQtfCharFormat(out, style, p.format);
        WriteQtfLanguage(out, p.format.language, language);
        plang = language;
    }
    // The space ends the format letters; without it the first characters of the text would be read
    // as more of them.
    out.AppendChar(' ');
    bool after_binary = false; // binary object data runs on through bytes from 0x80
    // Where the closing backquote of text-form object data ends the output: a backquote
    // right after it would read as a doubled one, inside the data.
    int text_data_end = -1;
    for(const ParagraphPart& part : p.part) {
        // The header is built apart from the output so that its being empty can decide whether the
        // part needs brackets, here and at its end.
        String header;
        WriteQtfLanguage(header, part.format.language, plang);
        WriteQtfCharFormat(header, style, part.format);
        if(!header.IsEmpty()) {
            out.AppendChar('[');
            out.Append(header);
            out.AppendChar(' ');
            // The bracket is below 0x80 and so already ends any object data before it.
            after_binary = false;
        }
        if(part.IsField()) {
            LineBreak(out, crlf);
            out.Append("{:");
            // Both strings are escaped as delimited text, because a colon separates them and
            // closes the field.
            out.Append(EscapeQtfDelimitedText(part.field.Begin()));
            out.AppendChar(':');
            out.Append(EscapeQtfDelimitedText(part.field_param.Begin()));
            out.Append(":}");
            LineBreak(out, crlf);
            line_start = out.GetLength();
            after_binary = false;
        }
        else if(part.IsObject()) {
            text_data_end = WriteObject(out, part.object, crlf);
            line_start = out.GetLength();
            // Only the binary form runs on into the following bytes; the text form has its closing
            // backquote.
            after_binary = text_data_end < 0;
        }
        else {
            const WString& t = part.text;
            for(int i = 0; i < t.GetLength(); i++) {
                int c = t[i];
                if(c < 128 && QtfPlainChars[c])
                    out.AppendChar(c);
                else if(c == '\t')
                    out.Append("-|", 2);
                else if(c == ':' && (i + 1 >= t.GetLength() || t[i + 1] != ':'))
                    out.AppendChar(c);
                else if(c < 128) {
                    // The reader takes a backslash as the same escape.
                    out.AppendChar(out.GetLength() == text_data_end ? '\\' : '`');
                    out.AppendChar(c);
                }
                else if(c == 0xA0)
                    out.AppendChar('_');
                else {
                    // A raw byte kept from undecodable text encodes to that byte, which the
                    // charset reads as its own character: it goes as a code.
                    int b = charset == CHARSET_UTF8 || IsByteEscape(c) ? 0 : EncodeChar(c, charset, 0);
                    // A byte from 0x80 would still read as object data: a backquote ends the
                    // data before it. A code begins with "@", which ends the data itself and
                    // after a backquote would be a plain "@".
                    if(after_binary && (charset == CHARSET_UTF8 || b >= 0x80))
                        out.AppendChar('`');
                    // A surrogate pair becomes one four-byte sequence, and the index steps over
                    // its second half: D83D DE00 gives F0 9F 98 80.
                    if(charset == CHARSET_UTF8 && Utf16IsHighSurrogate(c) && i + 1 < t.GetLength() &&
                       Utf16IsLowSurrogate(t[i + 1])) {
                        char pair[4];
                        Utf8PutPair(pair, c, t[++i]);
                        out.Append(pair, 4);
                    }
                    else if(charset == CHARSET_UTF8)
                        AppendUtf8(out, c);
                    else if(b >= 0x80)
                        out.AppendChar(b);
                    else {
                        // The charset gave no byte from 0x80, so the character goes as its
                        // hexadecimal code: U+4E2D becomes "@$4E2D;".
                        char h[16];
                        out.Append(h, std::snprintf(h, sizeof(h), "@$%04X;", c));
                    }
                }
                // Whatever was written for this character has ended the object data, so later ones
                // need no guard.
                after_binary = false;
                if(crlf) {
                    // Lines are measured in output bytes. A break comes after a space once past
                    // 60, and after any character once past 80; standing behind the whole
                    // character, it never splits an escape or a multibyte sequence.
                    int n = out.GetLength() - line_start;
                    if((c == ' ' && n > 60) || n > 80) {
                        LineBreak(out, true);
                        line_start = out.GetLength();
                    }
                }
            }
        }
        if(!header.IsEmpty()) {
            out.AppendChar(']');
            after_binary = false;
        }
    }
}

namespace {

// Only what differs from the cell before is written, since the reader carries a cell's format on
// to the next. keep is the exception: the reader clears it after each cell, so WriteTable writes
// it for every cell that has it.
void WriteCellFormat(String& out, const CellFormat& f, const CellFormat& old)
{
    if(f.align != old.align)
        out.AppendChar(f.align == CellFormat::ALIGN_BOTTOM ? 'v' : f.align == CellFormat::ALIGN_TOP ? '^' : '=');
    struct Side {
        char letter;
        int border, old_border, margin, old_margin;
    } sides[] = {
        { 'l', f.border_left, old.border_left, f.margin_left, old.margin_left },
        { 'r', f.border_right, old.border_right, f.margin_right, old.margin_right },
        { 't', f.border_top, old.border_top, f.margin_top, old.margin_top },
        { 'b', f.border_bottom, old.border_bottom, f.margin_bottom, old.margin_bottom },
    };
    for(const Side& s : sides)
        if(s.border != s.old_border || s.margin != s.old_margin) {
            out.AppendChar(s.letter);
            if(s.border != s.old_border)
                AppendInt(out, s.border);
            out.AppendChar('/');
            AppendInt(out, s.margin);
        }
    WriteQtfNumber(out, 'H', f.min_height, old.min_height);
    WriteQtfColor(out, '@', f.color, old.color);
    WriteQtfColor(out, 'R', f.border_color, old.border_color);
}

void WriteTable(String& out, const RichTable& t, const ParagraphStyleMap& styles, const ParagraphFormat& base,
                int options, const KeyIndex<Uuid>& ids, int charset, int language)
{
    bool crlf = options & QTF_CRLF;
    const TableFormat& f = t.GetFormat();
    TableFormat d;
    // The space ends the format letters of the bracket group that WriteQtfBody has just opened.
    out.Append(" {{");
    for(int i = 0; i < f.column.GetCount(); i++) {
        if(i)
            out.AppendChar(':');
        AppendInt(out, f.column[i]);
    }
    // The reader starts a grid table from a default TableFormat, so values equal to the defaults
    // in d can be left out.
    WriteQtfNumber(out, '<', f.lm, d.lm);
    WriteQtfNumber(out, '>', f.rm, d.rm);
    WriteQtfNumber(out, 'B', f.before, d.before);
    WriteQtfNumber(out, 'A', f.after, d.after);
    WriteQtfNumber(out, 'f', f.frame, d.frame);
    if(f.keep)
        out.AppendChar('K');
    WriteQtfColor(out, 'F', f.frame_color, d.frame_color);
    WriteQtfNumber(out, 'g', f.grid, d.grid);
    WriteQtfColor(out, 'G', f.grid_color, d.grid_color);
    WriteQtfNumber(out, 'h', f.header, d.header);
    // This starts out as the reader's format for the first cell does. It has to follow every cell
    // written, or the differences would be taken against the wrong one.
    CellFormat previous;
    for(int r = 0; r < t.GetRows(); r++)
        for(int c = 0; c < t.GetColumns(); c++) {
            // Every position is written, including those under another cell's span, because the
            // reader finds row and column by counting cells.
            const TableCell& cell = t.GetCell(r, c);
            if(r || c) {
                LineBreak(out, crlf);
                out.Append("::");
            }
            WriteCellFormat(out, cell.format, previous);
            previous = cell.format;
            // Spans are written whenever they are not 0, without regard to the cell before, since
            // the reader sets them back to 0 after each cell.
            if(cell.hspan) {
                out.AppendChar('-');
                AppendInt(out, cell.hspan);
            }
            if(cell.vspan) {
                out.AppendChar('|');
                AppendInt(out, cell.vspan);
            }
            if(cell.format.keep)
                out.AppendChar('k');
            out.AppendChar(' ');
            // Cell text is a part list like the document's own, so tables inside cells are written
            // by the same two functions calling each other.
            WriteQtfBody(out, cell.text, styles, base, options, ids, charset, language);
        }
    out.Append("}}");
}

} // namespace

// Each part gets its own bracket group, so its formats end with it. The paragraph end "&" stands
// between parts only; none follows the last one.
void WriteQtfBody(String& out, const RichTxt& txt, const ParagraphStyleMap& styles, const ParagraphFormat& base,
                  int options, const KeyIndex<Uuid>& ids, int charset, int language)
{
    bool crlf = options & QTF_CRLF;
    out.AppendChar('[');
    for(int i = 0; i < txt.GetPartCount(); i++) {
        if(i) {
            out.Append("&]");
            LineBreak(out, crlf);
            out.AppendChar('[');
        }
        if(txt.IsTable(i)) {
            WriteTable(out, txt.GetTable(i), styles, base, options, ids, charset, language);
            continue;
        }
        UnpackedParagraph p;
        txt.GetParagraph(i, p, styles);
        // A style is named by its position in ids, the same number its definition carries in
        // WriteQtfDocument. One that is not found leaves base as the format to compare with.
        int n = ids.Find(p.format.style);
        const ParagraphFormat* style = &base;
        if(!(options & QTF_NOSTYLES)) {
            out.AppendChar('s');
            AppendInt(out, n);
            if(n >= 0)
                style = &RichText::GetStyle(styles, p.format.style).format;
        }
        // A style number such as s12 would swallow a digit written next, so a semicolon, which the
        // reader passes over, closes it.
        if(EndsWithDigit(out))
            out.AppendChar(';');
        WriteQtfParagraph(out, p, *style, charset, language, crlf);
    }
    out.AppendChar(']');
}

String WriteQtfDocument(const RichText& text, int charset, int options)
{
    String out;
    bool crlf = options & QTF_CRLF;
    const ParagraphStyleMap& styles = text.GetStyles();
    KeyIndex<Uuid> ids;
    // Filling ids in map order makes Find return the very index the definitions below are numbered
    // with.
    for(int i = 0; i < styles.GetCount(); i++)
        ids.Add(styles.GetKey(i));
    if(!(options & QTF_NOSTYLES)) {
        ParagraphFormat base;
        base.font = QtfStartFont();
        base.language = LANGUAGE_EN_US;
        // The reader makes the default style's format its current one, the base of every
        // later definition: it comes last, so that the others read against the base.
        for(int pass = 0; pass < 2; pass++)
            for(int i = 0; i < styles.GetCount(); i++) {
                // The first pass takes every style but the default, the second only the default.
                // Each keeps its number i, so the order of writing does not change what a
                // paragraph refers to.
                if((styles.GetKey(i) == DefaultStyleId) != (pass == 1))
                    continue;
                const ParagraphStyle& s = styles[i];
                out.AppendChar('[');
                WriteQtfParaFormat(out, s.format, base);
                WriteQtfCharFormat(out, base, s.format);
                // A definition reads as its number, the number of the style that follows it, its
                // id and its name: style 2 followed by style 0 begins "$$2,0#". A following style
                // that is not in the map is written as 0.
                out.Append(" $$");
                AppendInt(out, i);
                out.AppendChar(',');
                AppendInt(out, std::max(ids.Find(s.next), 0));
                out.AppendChar('#');
                out.Append(UuidToText(styles.GetKey(i)));
                out.AppendChar(':');
                out.Append(EscapeQtfDelimitedText(s.name.Begin()));
                out.AppendChar(']');
                LineBreak(out, crlf);
            }
    }
    if(text.GetPartCount() && (options & QTF_BODY)) {
        // The language most paragraphs near the start have; the first found wins a tie.
        KeyMap<int, int> count;
        // Tables among the first 30 parts use up places but are not counted.
        for(int i = 0; i < std::min(30, text.GetPartCount()); i++)
            if(text.IsPara(i)) {
                UnpackedParagraph p;
                text.GetParagraph(i, p, styles);
                // This is the same choice WriteQtfParagraph makes, so the winner is the language
                // that the most paragraphs counted can leave out.
                int lang = p.part.IsEmpty() ? p.format.language : p.part.Top().format.language;
                count.GetAdd(lang, 0)++;
            }
        int language = 0, best = 0;
        for(int i = 0; i < count.GetCount(); i++)
            if(count[i] > best) {
                best = count[i];
                language = count.GetKey(i);
            }
        out.AppendChar('[');
        if(!(options & QTF_NOCHARSET)) {
            out.AppendChar('{');
            // Charsets with a short form take one character: 1 to 14 become A to N, 15 to 23
            // become 0 to 8, and UTF-8 is an underscore. Others go by name, escaped because a
            // brace closes it.
            if(charset == CHARSET_UTF8)
                out.AppendChar('_');
            else if(charset >= 15 && charset <= 23)
                out.AppendChar('0' + charset - 15);
            else if(charset >= 1 && charset <= 14)
                out.AppendChar('A' + charset - 1);
            else
                out.Append(EscapeQtfDelimitedText(NameOfCharset(charset)));
            out.AppendChar('}');
        }
        // language is still 0 when no paragraph was counted, as in a text that starts with a long
        // run of tables; then none is announced.
        if(language && !(options & QTF_NOLANG)) {
            out.AppendChar('%');
            out.Append(LanguageCodeToText(language));
        }
        out.AppendChar(' ');
        LineBreak(out, crlf);
        // The body is compared with the font the reader starts from, not with the default style,
        // wherever a paragraph has no style of its own to go by.
        ParagraphFormat body_base;
        body_base.font = QtfStartFont();
        WriteQtfBody(out, text, styles, body_base, options, ids, charset, language);
        out.AppendChar(']');
    }
    return out;
}

} // namespace Qor
