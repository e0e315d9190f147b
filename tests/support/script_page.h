/* A page of nineteen scripts, each line at six sizes in the text's face, plain and bold: 228
   lines that need more fonts than a cache of open fonts of a fixed 128 holds, most of them
   replacement faces at a height of their own. Shared by the font tests, the redraw benchmark
   and its GTK 2 peer (C). */
#pragma once

static const char* const script_page_lines[] = {
    "Latin Äpfel façade",
    "Ελληνικά γράμματα",
    "Русский язык",
    "Հայերեն լեզու",
    "ქართული ენა",
    "עברית",
    "العربية",
    "हिन्दी भाषा",
    "தமிழ் மொழி",
    "ภาษาไทย ปู่ ที่",
    "ພາສາລາວ",
    "မြန်မာဘာသာ",
    "ភាសាខ្មែរ",
    "中文字体",
    "日本語のかな",
    "한국어",
    "ⵜⴰⵎⴰⵣⵉⵖⵜ",
    "ᐃᓄᒃᑎᑐᑦ",
    "ߒߞߏ",
};
enum { SCRIPT_PAGE_LINES = sizeof(script_page_lines) / sizeof(script_page_lines[0]) };

static const int script_page_sizes[] = { 8, 13, 16, 20, 24, 32 };
enum { SCRIPT_PAGE_SIZES = sizeof(script_page_sizes) / sizeof(script_page_sizes[0]) };

/* Smaller pages: ten scripts, and Latin alone, drawn at 13, 20 and 32 pixels. */
static const char* const ten_script_lines[] = { "Latin Äpfel", "Ελληνικά", "Русский", "עברית",  "العربية",
                                                "हिन्दी",       "தமிழ்",     "ภาษาไทย", "中文字", "日本語かな" };
static const char* const latin_page_lines[] = {
    "The quick brown fox jumps over the lazy dog.",
    "Äpfel, Öl und Übermut; façade, naïve, résumé",
    "ÀÉÎÕÜ àéîõü ÇÑ çñ 0123456789 (x + y) / 2",
    "Sphinx of black quartz, judge my vow!",
};
static const int small_page_sizes[] = { 13, 20, 32 };
enum { SMALL_PAGE_SIZES = sizeof(small_page_sizes) / sizeof(small_page_sizes[0]) };

/* Eight lines of colour emoji, none of them in the text faces: drawn from the colour face's
   bitmaps, scaled to each of the page's six sizes. */
static const char* const emoji_page_lines[] = {
    "🍎🍕🍔🍟🍩🍪🍰🍫🍇🍉", "🐶🐷🐸🐹🐰🦊🐻🐼🐨🐯", "🚀🚗🚕🚙🚌🚎🚓🚑🚒🚲", "🌍🌈🌲🌵🌷🌻🌼🍀🍁🍄", "👍👋👏🙌🙏💪👀👂👃👄", "🎉🎁🎈🎵🎸🎹🎺🎻🎲🎯",
    "💡🔥💧💎🔑🔒🔔📚📷📱", "🏠🏰🏯🏟🏥🏦🏨🏪🏫🏭",
};

/* The page is drawn on 800 x 600 pixels: the plain lines at x 0, the bold ones at x 400, each
   line a size lower than the last, from the top again past 560. */
enum { SCRIPT_PAGE_WIDTH = 800, SCRIPT_PAGE_HEIGHT = 600, SCRIPT_PAGE_WRAP = 560, SCRIPT_PAGE_BOLD_X = 400 };
