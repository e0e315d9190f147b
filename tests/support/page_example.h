// The examples of the pages under docs/ are run by tests. A test holds an example's code (or
// text) and checks that the page shows exactly that, so that a page and the code that runs it
// cannot drift apart.
//
//     QOR_PAGE_EXAMPLE(open_example,
//         FileSel fs;
//         ...
//     )
//
// compiles the code where it stands and keeps its text in open_example;
// EXPECT_TRUE(PageShowsCode("filesel.md", open_example)) then finds a ``` block of the page
// holding that text after the #include lines it starts with, compared token by token as the
// compiler sees it: spacing, line breaks and // comments do not count. (The includes a block
// shows are checked by compiling it alone: tests/compile/page_examples.py.) PageShows finds
// a plain text of a page.
#pragma once

#include "tests/support/source_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define QOR_PAGE_EXAMPLE(name, ...)                                                                                    \
    [[maybe_unused]] static const char name[] = #__VA_ARGS__;                                                          \
    __VA_ARGS__

namespace QorTest {

// The text of docs/<page> in the source tree; empty, with a failure, when it cannot be read.
inline std::string ReadPage(const char* page)
{
    std::string path = SourcePath(std::string("docs/") + page);
    std::ifstream in(path);
    if(!in) {
        ADD_FAILURE() << "cannot read " << path;
        return std::string();
    }
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Code with each // comment (outside quotes) and each run of spacing made one space, trimmed:
// the form that stringizing gives the compiled example.
inline std::string CodeTokens(const std::string& code)
{
    std::string out;
    bool space = false;
    char quote = 0;
    for(size_t i = 0; i < code.size(); i++) {
        char c = code[i];
        if(!quote && c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while(i < code.size() && code[i] != '\n')
                i++;
            space = true;
            continue;
        }
        if(!quote && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            space = true;
            continue;
        }
        if(space && !out.empty())
            out += ' ';
        space = false;
        out += c;
        if(quote && c == '\\' && i + 1 < code.size()) {
            out += code[++i];
            continue;
        }
        if(c == '"' || c == '\'')
            quote = quote == c ? 0 : quote ? quote : c;
    }
    return out;
}

// The bodies of the page's ``` blocks, in order.
inline std::vector<std::string> PageCodeBlocks(const std::string& page)
{
    std::vector<std::string> blocks;
    size_t at = 0;
    for(;;) {
        size_t open = page.find("\n```", at);
        if(open == std::string::npos)
            break;
        size_t body = page.find('\n', open + 1);
        size_t close = body == std::string::npos ? body : page.find("\n```", body);
        if(close == std::string::npos)
            break;
        blocks.push_back(page.substr(body + 1, close - body));
        at = close + 4;
    }
    return blocks;
}

// A block less the #include lines (and blank lines) it starts with.
inline std::string CodeAfterIncludes(const std::string& block)
{
    size_t at = 0;
    while(at < block.size()) {
        size_t end = block.find('\n', at);
        end = end == std::string::npos ? block.size() : end + 1;
        std::string line = block.substr(at, end - at);
        size_t first = line.find_first_not_of(" \t\r\n");
        if(first != std::string::npos && line.compare(first, 8, "#include") != 0)
            break;
        at = end;
    }
    return block.substr(at);
}

// Whether a ``` block of docs/<page> is the example, token for token, after its includes.
inline ::testing::AssertionResult PageShowsCode(const char* page, const char* example)
{
    std::string want = CodeTokens(example);
    for(const std::string& block : PageCodeBlocks(ReadPage(page)))
        if(CodeTokens(CodeAfterIncludes(block)) == want)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "docs/" << page << " has no code block that reads\n" << want;
}

// Whether docs/<page> holds the text, as it stands.
inline ::testing::AssertionResult PageShows(const char* page, const std::string& text)
{
    if(ReadPage(page).find(text) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "docs/" << page << " does not show " << text;
}

} // namespace QorTest
