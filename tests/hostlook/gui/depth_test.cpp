// The host look on screens of other colour depths against the same look at depth 24: the
// control images the skin takes from GTK and the icon of a prompt, each painted by its own
// program on its own private server and written to a file, compared here pixel by pixel.

// Before Xlib, whose Bool macro would rename GoogleTest's Bool().
#include "tests/support/x11/gui_test.h"

#include "ctrl/settings/skin_change.h"
#include "draw/image/pixel_buffer.h"
#include "widgets/images/ctrl_img.h"
#include "widgets/images/ctrls_img.h"

#include "tests/hostlook/gui/theme_pin.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11/private_server_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// Names the file the child writes its images to.
const char* const DUMP_VARIABLE = "QOR_DEPTH_DUMP";

// What controls are painted on: the face of the pinned theme and the paper of a field.
const Color GROUNDS[] = { Color(220, 218, 213), Color(255, 255, 255) };

struct NamedImage {
    std::string name;
    Image image;
};

std::vector<NamedImage> HostLookImages()
{
    ApplySkinChange();
    std::vector<NamedImage> out;
    for(int i = 0; i < CtrlsImg::COUNT; i++)
        out.push_back({ CtrlsImg::GetList().GetName(i).Begin(), CtrlsImg::Get(i) });
    out.push_back({ "information", CtrlImg::information() });
    return out;
}

// One line "name width height" per image, then its premultiplied pixels as bytes.
void WriteImages(const char* path, const std::vector<NamedImage>& images)
{
    std::ofstream f(path, std::ios::binary);
    for(const NamedImage& m : images) {
        f << m.name << ' ' << m.image.GetWidth() << ' ' << m.image.GetHeight() << '\n';
        f.write((const char*)m.image.GetPixels(), (std::streamsize)m.image.GetLength() * 4);
    }
}

std::vector<NamedImage> ReadImages(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<NamedImage> out;
    std::string line;
    while(std::getline(f, line)) {
        std::istringstream s(line);
        NamedImage m;
        int cx = 0, cy = 0;
        s >> m.name >> cx >> cy;
        PixelBuffer b(cx, cy);
        f.read((char*)b.Begin(), (std::streamsize)cx * cy * 4);
        m.image = Image(b);
        out.push_back(m);
    }
    return out;
}

// A pixel as it shows over the ground: controls are painted on the dialog's face.
RGBA Over(RGBA p, Color ground)
{
    auto channel = [&](int c, int g) { return c + (g * (255 - p.a) + 127) / 255; };
    return MakeRGBA(channel(p.r, ground.GetR()), channel(p.g, ground.GetG()), channel(p.b, ground.GetB()), 255);
}

// The largest difference of a channel between two images of one size as they show over the
// ground.
int WorstDifference(const Image& a, const Image& b, Color ground, Point& at)
{
    int worst = 0;
    for(int y = 0; y < a.GetHeight(); y++)
        for(int x = 0; x < a.GetWidth(); x++) {
            RGBA p = Over(a[y][x], ground), q = Over(b[y][x], ground);
            int d = std::max({ std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b) });
            if(d > worst) {
                worst = d;
                at = Point(x, y);
            }
        }
    return worst;
}

std::string Describe(RGBA p)
{
    std::ostringstream s;
    s << "(" << (int)p.r << "," << (int)p.g << "," << (int)p.b << "," << (int)p.a << ")";
    return s.str();
}

// Depth 30 keeps more than 8 bits a channel: GTK draws antialiased edges a little finer
// there, and a pixel over its ground may show 2 apart. Depths 16 and 15 keep 5 bits of red
// and blue (a step of 8): each rendering is rounded to a step, and a pixel over its ground
// shows its alpha too, half a step more at most. Before, depth 30 came out flat grey and
// near-white pixels at 16 and 15 magenta.
TEST(HostLookDepth, ImagesAsAtDepth24)
{
    if(IsPrivateServerChild()) {
        ASSERT_TRUE(RunUnderTheme(PinnedTheme()));
        ASSERT_TRUE(RequireDisplay());
        const char* path = std::getenv(DUMP_VARIABLE);
        ASSERT_NE(path, nullptr);
        WriteImages(path, HostLookImages());
        return;
    }
    TempFolder folder("qor_depth");
    struct Case {
        int depth;
        int tolerance;
    };
    const Case cases[] = { { 24, 0 }, { 30, 2 }, { 16, 12 }, { 15, 12 } };
    for(const Case& c : cases) {
        PinnedTheme pin;
        pin.depth = c.depth;
        pin.environment.push_back({ DUMP_VARIABLE, folder.Path(std::to_string(c.depth)) });
        RunUnderTheme(pin);
    }
    std::vector<NamedImage> reference = ReadImages(folder.Path("24"));
    ASSERT_EQ(reference.size(), (size_t)CtrlsImg::COUNT + 1) << "the images at depth 24";
    for(const Case& c : cases) {
        std::vector<NamedImage> images = ReadImages(folder.Path(std::to_string(c.depth)));
        ASSERT_EQ(images.size(), reference.size()) << "depth " << c.depth;
        for(size_t i = 0; i < images.size(); i++) {
            const Image &m = images[i].image, &r = reference[i].image;
            ASSERT_EQ(m.GetSize(), r.GetSize()) << images[i].name << " at depth " << c.depth;
            Point at(0, 0);
            int worst = 0;
            Color seen;
            for(Color ground : GROUNDS) {
                Point p(0, 0);
                int d = WorstDifference(m, r, ground, p);
                if(d > worst) {
                    worst = d;
                    at = p;
                    seen = ground;
                }
            }
            EXPECT_LE(worst, c.tolerance)
                << images[i].name << " at depth " << c.depth << ", pixel (" << at.x << ", " << at.y
                << "): " << Describe(m[at.y][at.x]) << " where depth 24 has " << Describe(r[at.y][at.x]);
        }
    }
}

} // namespace
