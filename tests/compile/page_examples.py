#!/usr/bin/env python3
"""Compiles the C++ examples of the user pages, each as a translation unit of its own.

    page_examples.py list ROOT
        prints "page:number" for every ```cpp block of README.md and docs/*.md
    page_examples.py compile ROOT PAGE NUMBER OUT -- COMPILER...
        writes that example as OUT and runs the compiler on it

A translation unit holds the example's own #include lines and nothing else the program did
not write: a reader who copies an example and its includes has code that compiles. After
the includes come `using namespace Qor;` and the names the example leaves to the program
(CONTEXT below, declarations that may use only what the includes bring); then the example's
declarations (types, functions, static data) at file scope and its statements, in order, as
the body of one function. #line directives make the compiler's messages name the page's
own lines.
"""
import re
import subprocess
import sys
from pathlib import Path

# Names an example uses as the program's own, by page and the example's first line of code.
CONTEXT = {
    ("docs/draw.md", "BMPEncoder bmp; // 24 bits per pixel"): "Image image;",
    ("docs/foundation.md", "Options options = ReadOptions(CommandLine()); // after ProcessStartUp"):
    "struct Options {};\nOptions ReadOptions(const Vector<String>& args);",
    ("docs/filesel.md", "FileSel fs;"): "String folder;\nvoid SaveBooks(const String& path);\n"
    "void SaveNotes(const String& path);",
    ("docs/pdf.md", "PdfDraw pdf;"): "struct Address {\n    String name, phone;\n};\n"
    "Vector<Address> addresses;\nconst char* path;",
    ("docs/widgets.md", "BookDialog dialog;"): "struct BookDialog : TopWindow {\n    EditField title;\n};\n"
    "void AddBook(const WString& title);",
    ("docs/window_core.md", "LoadPlacement(first, path.Begin()); // before the window opens"):
    "TopWindow first;\nString path;\nvoid LoadPlacement(TopWindow& window, const char* path);",
    ("docs/window_core.md", "SavePlacement(first, path.Begin()); // as the program ends, the window still open"):
    "TopWindow first;\nString path;\nvoid SavePlacement(TopWindow& window, const char* path);",
    ("docs/window_core.md", "name.PlaceLeft(8, 200).PlaceTop(8, 24);"): "Ctrl name, notes, ok, cancel;",
    ("docs/window_core.md", "String AsPrivate(const Value& v) { return RenderImageFormat(v, ImageClipFormatName()); }"):
    "Image image;",
}

FENCE = re.compile(r"^```(\S*)")
INCLUDE = re.compile(r"^\s*#\s*include\b")
# A line that starts a declaration at file scope: a type, static data, or a function's head.
DECLARATION = re.compile(r"^(struct|class|enum|union|template|namespace|static|using|typedef)\b")
KEYWORDS = {"if", "for", "while", "switch", "return", "else", "do", "case", "delete", "new"}


def pages(root):
    return [root / "README.md"] + sorted((root / "docs").glob("*.md"))


def examples(root):
    """(page, number, first line, lines) of every cpp block; pages relative to root."""
    found = []
    for path in pages(root):
        lines = path.read_text(encoding="utf-8").split("\n")
        number = 0
        i = 0
        while i < len(lines):
            m = FENCE.match(lines[i])
            if not m:
                i += 1
                continue
            end = i + 1
            while end < len(lines) and not lines[end].startswith("```"):
                end += 1
            if m.group(1) == "cpp":
                number += 1
                found.append((str(path.relative_to(root)), number, i + 2, lines[i + 1 : end]))
            i = end + 1
    return found


def is_function_head(line):
    """Whether a line at file level begins a function's definition: a type, then a name and
    its parameters, not ended by a semicolon."""
    code = line.split("//")[0].strip()
    m = re.match(r"^([\w:<>,*&\s]+?)\s*[\s*&]([\w:~]+)\s*\(", code)
    if not m or code.endswith(";"):
        return False
    words = m.group(1).split()
    return bool(words) and not (KEYWORDS & set(words + [m.group(2)]))


def depth_change(line):
    """Brackets opened less those closed on a line, outside texts, characters and comments."""
    change = 0
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            break
        elif c in "({[":
            change += 1
        elif c in ")}]":
            change -= 1
        i += 1
    return change


def unit(page, first_line, lines):
    """The translation unit of an example."""
    includes, declarations, statements = [], [], []
    code = [(first_line + n, text) for n, text in enumerate(lines)]
    pending = []  # comments and blank lines, kept with what follows them
    chunk, target, depth = [], None, 0
    for number, text in code:
        if not chunk:
            stripped = text.strip()
            if INCLUDE.match(text):
                includes.append((number, text))
                continue
            if not stripped or stripped.startswith("//"):
                pending.append((number, text))
                continue
            target = declarations if DECLARATION.match(text) or is_function_head(text) else statements
            chunk = pending + [(number, text)]
            pending = []
        else:
            chunk.append((number, text))
        depth += depth_change(text)
        ending = text.split("//")[0].rstrip()
        if depth == 0 and (ending.endswith(";") or ending.endswith("}")):
            target.extend(chunk)
            chunk = []
    (target if chunk else statements).extend(chunk + pending)

    first = next((t.strip() for _, t in code if t.strip() and not INCLUDE.match(t)
                  and not t.strip().startswith("//")), "")
    out = [f"// The example of {page} at line {first_line}, with only the includes it shows."]
    for number, text in includes:
        out += [f'#line {number} "{page}"', text]
    out.append("using namespace Qor;")
    context = CONTEXT.get((page, first))
    if context:
        out += ["// The program's own names the example uses.", '#line 1 "context"', context]

    def placed(part):
        lines_out = []
        last = None
        for number, text in part:
            if last is None or number != last + 1:
                lines_out.append(f'#line {number} "{page}"')
            lines_out.append(text)
            last = number
        return lines_out

    out += placed(declarations)
    if statements:
        out.append("[[maybe_unused]] static void PageExample()\n{")
        out += placed(statements)
        out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    root = Path(argv[2])
    if argv[1] == "list":
        for page, number, _, _ in examples(root):
            print(f"{page}:{number}")
        return 0
    if argv[1] == "compile":
        page, number, out = argv[3], int(argv[4]), Path(argv[5])
        compiler = argv[argv.index("--") + 1 :]
        for p, n, first_line, lines in examples(root):
            if p == page and n == number:
                out.parent.mkdir(parents=True, exist_ok=True)
                out.write_text(unit(page, first_line, lines), encoding="utf-8")
                result = subprocess.run(compiler + [str(out)])
                if result.returncode:
                    print(f"{page}: the example at line {first_line} does not compile as {out}", file=sys.stderr)
                return result.returncode
        print(f"{page} has no example {number}", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
