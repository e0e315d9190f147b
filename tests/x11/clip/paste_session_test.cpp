// Reads made for one paste as one bounded operation, and offers without a display.
#include "tests/x11/clip/clip_fixture.h"

#include "ctrl/clip/text_formats.h"
#include "ctrl/clip/transfer_session.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <sstream>

using namespace Qor;

namespace QorTest {

namespace {

// The targets the peer was asked for so far, in order.
std::vector<std::string> Requests(const PeerProcess& peer)
{
    std::vector<std::string> asked;
    std::istringstream lines(peer.Output());
    for(std::string line; std::getline(lines, line);)
        if(line.rfind("request ", 0) == 0)
            asked.push_back(line.substr(8));
    return asked;
}

TEST_F(ClipTest, SilentOwnerIsAskedOncePerSession)
{
    PeerProcess peer;
    ASSERT_TRUE(StartSelectionPeer(peer, "silent"));
    UseRealLimits();
    uint32 start = MonotonicMs();
    {
        TransferSession paste;
        EXPECT_FALSE(IsClipboardTextAvailable());
        TransferOffer offer;
        EXPECT_EQ(ReadOfferText(offer), WString());
        EXPECT_FALSE(offer.Accept("image/png;text/uri-list;UTF8_STRING"));
        String data;
        EXPECT_FALSE(ReadSelection(AtomOf("STRING"), AtomOf("CLIPBOARD"), AtomOf("CLIPDATA"), data));
    }
    uint32 took = MonotonicMs() - start;
    // One read's bound is about a second of the owner's silence; a read each would be four.
    EXPECT_LT(took, 3000u);
    ASSERT_TRUE(WaitFor([&] { return !Requests(peer).empty(); }));
    PumpFor(100);
    EXPECT_EQ(Requests(peer), std::vector<std::string>{ "TARGETS" });
}

// How an owner that fell silent stops being one: another owner takes the selection from it, its
// window ends and another owner comes (the server may give it the same window id), or it
// answers after all, late.
enum class SilenceEnds { TAKEN, ENDED, LATE_ANSWER };

// The pastes after the one that waited for a silent owner do not wait for it while it still
// owns the selection; once that ends, the owner of the moment is asked afresh.
TEST_F(ClipTest, SilentOwnerIsNotWaitedForAgainWhileItOwnsTheSelection)
{
    UseShortLimits();
    for(SilenceEnds end : { SilenceEnds::TAKEN, SilenceEnds::ENDED, SilenceEnds::LATE_ANSWER }) {
        SCOPED_TRACE(int(end));
        PeerProcess silent;
        ASSERT_TRUE(StartSelectionPeer(silent, end == SilenceEnds::LATE_ANSWER ? "slow" : "silent"));
        uint32 start = MonotonicMs();
        EXPECT_FALSE(IsClipboardTextAvailable());
        EXPECT_GE(MonotonicMs() - start, 150u) << "the first paste waits for the owner";
        for(int paste = 0; paste < 5; paste++) {
            start = MonotonicMs();
            EXPECT_FALSE(IsClipboardTextAvailable());
            EXPECT_EQ(ReadClipboardText(), WString());
            EXPECT_LT(MonotonicMs() - start, 100u) << "paste " << paste << " waits again";
        }
        ASSERT_TRUE(WaitFor([&] { return !Requests(silent).empty(); }));
        EXPECT_EQ(Requests(silent), std::vector<std::string>{ "TARGETS" });
        if(end == SilenceEnds::LATE_ANSWER) {
            PumpFor(800);
            EXPECT_FALSE(IsClipboardTextAvailable());
            EXPECT_TRUE(WaitFor([&] { return Requests(silent).size() == 2; }))
                << "an owner that answered is asked again";
            continue;
        }
        if(end == SilenceEnds::ENDED) {
            silent.Stop();
            ASSERT_TRUE(WaitFor([&] { return XGetSelectionOwner(display, AtomOf("CLIPBOARD")) == X_NONE; }));
        }
        PeerProcess next;
        ASSERT_TRUE(StartSelectionPeer(next, "refuse-utf8"));
        EXPECT_EQ(EncodeUtf8(ReadClipboardText()), "caf\xc3\xa9") << "the new owner is asked";
    }
}

// An owner's late answer may wait in the queue behind keys typed before it came: the paste those
// keys make takes it as a sign of life and asks the owner afresh.
TEST_F(ClipTest, AQueuedLateAnswerCountsBeforeTheNextPaste)
{
    PeerProcess owner;
    ASSERT_TRUE(StartSelectionPeer(owner, "first-late"));
    UseShortLimits();
    ASSERT_FALSE(IsClipboardTextAvailable()) << "the first read gives up before the answer";
    // The answer comes while nothing reads the connection.
    SleepMs(500);
    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(EncodeUtf8(ReadClipboardText()), "slow");
}

TEST_F(ClipTest, TargetsAreAskedOncePerSession)
{
    PeerProcess peer;
    ASSERT_TRUE(StartSelectionPeer(peer, "refuse-utf8"));
    {
        TransferSession paste;
        EXPECT_TRUE(IsClipboardTextAvailable());
        TransferOffer offer;
        // UTF8_STRING is listed but refused: a refusal is an answer, and STRING still comes.
        EXPECT_EQ(EncodeUtf8(ReadOfferText(offer)), "caf\xc3\xa9");
    }
    ASSERT_TRUE(WaitFor([&] { return Requests(peer).size() >= 3; }));
    PumpFor(100);
    EXPECT_EQ(Requests(peer), (std::vector<std::string>{ "TARGETS", "UTF8_STRING", "STRING" }));
}

TEST_F(ClipTest, WithoutADisplayNothingIsOffered)
{
    ::Display* d = display;
    display = nullptr;
    // Names never asked for before would need the server to become atoms.
    TransferOffer offer;
    bool available = offer.IsAvailable("x-qor-never-interned");
    String data = "untouched";
    bool fetched = offer.Fetch("x-qor-never-interned-either", data);
    bool text_available = IsClipboardTextAvailable();
    WString text = ReadClipboardText();
    bool primary = GetPrimaryOffer().AcceptText();
    display = d;
    EXPECT_FALSE(available);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(data, "");
    EXPECT_FALSE(text_available);
    EXPECT_EQ(text, WString());
    EXPECT_FALSE(primary);
}

} // namespace

} // namespace QorTest
