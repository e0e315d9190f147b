// Where an input method server stands and what the answers to the questions put to it tell,
// without an X server: its moves from absent to in use, silent, dropped and failed opening,
// answers matched to their questions when some are lost, the pace, and when a server whose
// opening failed is opened again.
// GoogleTest first: Xlib's headers define Bool as a macro.
#include <gtest/gtest.h>

#include "ctrl/x11/events/input_method_internal.h"

#include <string>
#include <vector>

namespace {

using Qor::uint32;
using Qor::InputMethodDetail::CALL_LIMIT_MS;
using Qor::InputMethodDetail::ServerState;

using State = ServerState::State;

// Each move from each state: a table of what the program does and what the server then is.
TEST(ServerStateTest, MovesFromEachState)
{
    // Each move once, named: what the program does.
    struct Move {
        const char* name;
        void (*make)(ServerState&);
    };
    const Move OPEN{ "open", [](ServerState& s) { s.BeginOpening(); } };
    const Move FAIL{ "fail", [](ServerState& s) { s.OpeningFailed(); } };
    const Move USE{ "use", [](ServerState& s) { s.Use(true); } };
    const Move USE_OWN{ "use Xlib's own", [](ServerState& s) { s.Use(false); } };
    const Move RELEASED_SILENT{ "released silent", [](ServerState& s) { s.CallReleased(true); } };
    const Move RELEASED_ANSWERING{ "released answering", [](ServerState& s) { s.CallReleased(false); } };
    const Move ANSWERED{ "answer", [](ServerState& s) { s.Answered(); } };
    const Move FORGET{ "forget", [](ServerState& s) { s.Forget(); } };
    const Move DROP{ "drop", [](ServerState& s) { s.Drop(); } };
    const Move STARTING{ "a server starting", [](ServerState& s) { s.ServerStarting(); } };
    // A state reached from a new one through these moves.
    const struct {
        std::vector<Move> path;
        State state;
    } reached[] = {
        { {}, ServerState::ABSENT },
        { { OPEN }, ServerState::OPENING },
        { { OPEN, USE }, ServerState::IN_USE },
        { { OPEN, USE_OWN }, ServerState::ABSENT },
        { { OPEN, FAIL }, ServerState::FAILED_OPENING },
        { { OPEN, USE, RELEASED_SILENT }, ServerState::SILENT },
        { { OPEN, USE, RELEASED_SILENT, RELEASED_ANSWERING }, ServerState::IN_USE },
        { { OPEN, USE, RELEASED_SILENT, ANSWERED }, ServerState::IN_USE },
        { { OPEN, USE, RELEASED_ANSWERING }, ServerState::IN_USE },
        { { OPEN, USE, ANSWERED }, ServerState::IN_USE },
        { { OPEN, USE, FORGET }, ServerState::ABSENT },
        { { OPEN, USE, RELEASED_SILENT, FORGET }, ServerState::ABSENT },
        { { OPEN, USE, FORGET, DROP }, ServerState::DROPPED },
        { { OPEN, USE, FORGET, FAIL, DROP }, ServerState::FAILED_OPENING }, // dropped before it answered
        { { OPEN, FAIL, STARTING }, ServerState::ABSENT },
        { { OPEN, FAIL, FORGET, DROP, RELEASED_SILENT, ANSWERED }, ServerState::FAILED_OPENING },
        { { OPEN, USE, FORGET, DROP, STARTING, RELEASED_SILENT }, ServerState::DROPPED },
        { { OPEN, USE, STARTING, DROP }, ServerState::DROPPED },
        { { OPEN, USE, RELEASED_SILENT, DROP }, ServerState::DROPPED },
        { { OPEN, USE, FORGET, DROP, OPEN, USE }, ServerState::IN_USE },
    };
    for(const auto& r : reached) {
        ServerState s;
        std::string path;
        for(const Move& m : r.path) {
            path += std::string(" ") + m.name + ",";
            m.make(s);
        }
        EXPECT_EQ(s.Get(), r.state) << "after" << path;
        EXPECT_EQ(s.InUse(), r.state == ServerState::IN_USE || r.state == ServerState::SILENT) << "after" << path;
        // A dropped server is opened again only once it answers a question asked after the drop.
        EXPECT_EQ(s.MayOpen(), r.state != ServerState::FAILED_OPENING && r.state != ServerState::DROPPED)
            << "after" << path;
    }
}

// Asks a question at ms and answers it answer_ms later; whether the answer counted.
bool AskAndAnswer(ServerState& q, uint32 ms, int answer_ms, bool pace = false)
{
    int window = q.Ask(ms, pace);
    return q.Answer(window, ms + uint32(answer_ms));
}

// A stopped server answered a question before it stopped; read behind the keys whose wait dropped
// it, that answer does not have it opened (the opening would wait for the stopped server).
TEST(ServerStateTest, ADroppedServerIsOpenedAgainOnlyOnAnAnswerToAQuestionAskedAfterTheDrop)
{
    ServerState s;
    s.BeginOpening();
    s.Use(true);
    s.TakeUp();
    int before = s.Ask(1000);
    s.Forget();
    s.Drop();
    EXPECT_TRUE(s.Answer(before, 1010)) << "counted: it is the last question asked";
    EXPECT_FALSE(s.MayOpen()) << "an answer given before the drop";
    int after = s.Ask(1100);
    EXPECT_TRUE(s.Answer(after, 4000));
    EXPECT_TRUE(s.MayOpen()) << "an answer to a question asked after the drop";
    s.BeginOpening();
    s.Use(true);
    EXPECT_TRUE(s.MayOpen());
}

TEST(ServerStateTest, EachAnswerIsTimedAgainstItsOwnQuestion)
{
    ServerState q;
    EXPECT_TRUE(AskAndAnswer(q, 1000, 30, true));
    EXPECT_EQ(q.AnswerMs(), 30);
    EXPECT_EQ(q.PaceMs(), 30);
    EXPECT_TRUE(q.AllAnswered());
    // Asked while another waits: only the first is timed.
    int first = q.Ask(2000), second = q.Ask(2100);
    EXPECT_NE(first, second);
    EXPECT_FALSE(q.AllAnswered());
    EXPECT_TRUE(q.Answer(first, 2050));
    EXPECT_EQ(q.AnswerMs(), 50);
    EXPECT_TRUE(q.Answer(second, 2120));
    EXPECT_EQ(q.AnswerMs(), 50);
    EXPECT_TRUE(q.AllAnswered());
    // An answer counted already, or to no window of the questions', counts nothing.
    EXPECT_FALSE(q.Answer(second, 2200));
    EXPECT_FALSE(q.Answer(-1, 2200));
    EXPECT_FALSE(q.Answer(ServerState::WINDOWS, 2200));
}

// A server killed with a question unanswered: the next server's answers are its own questions',
// not each the one before's. Counted in order, each seemed a retry late, and the server, once
// its opening failed, was never opened again.
TEST(ServerStateTest, AnAnswerLostWithItsServerLeavesTheLaterOnesTimedRight)
{
    ServerState q;
    EXPECT_TRUE(AskAndAnswer(q, 0, 10, true));
    q.Ask(1000, true); // the server is killed before it answers
    // The new server answers slowly while its method fails to open.
    EXPECT_TRUE(AskAndAnswer(q, 5000, 400));
    EXPECT_EQ(q.AnswerMs(), 400) << "a lost question is not timed through a later one's answer";
    EXPECT_TRUE(q.AllAnswered()) << "the lost question is counted gone";
    q.OpeningFailed();
    EXPECT_FALSE(q.MayOpen());
    // It is asked again every second, and answers at once once it keeps pace.
    EXPECT_TRUE(AskAndAnswer(q, 6000, 300));
    EXPECT_FALSE(q.MayOpen()) << "the first answer after a failure may wait behind the opening";
    EXPECT_TRUE(AskAndAnswer(q, 7000, 5));
    EXPECT_TRUE(q.MayOpen());
}

// After an opening failed the server is opened again only once it answers half as fast as then
// (the first answer after the failure not counted), or at once.
TEST(ServerStateTest, AServerWhoseOpeningFailedIsOpenedAgainOnceItAnswersClearlyFaster)
{
    const struct {
        int failure_answer_ms;
        std::vector<int> answers_ms;
        bool opens;
    } cases[] = {
        { 400, { 400, 380, 300, 250 }, false }, // steady: it would fail again
        { 400, { 150, 150 }, false },           // steady at a pace of 150 ms since
        { 400, { 300, 150 }, true },            // half as slow
        { 400, { 10 }, false },                 // the first answer after the failure
        { 400, { 600, 15 }, true },             // at once
        { 30, { 30, 20 }, true },               // at once, whatever the pace was
        { 30, { 30, 25 }, false },
    };
    for(const auto& c : cases) {
        ServerState q;
        uint32 ms = 0;
        AskAndAnswer(q, ms, c.failure_answer_ms);
        q.OpeningFailed();
        for(int answer_ms : c.answers_ms)
            AskAndAnswer(q, ms += 1000, answer_ms);
        EXPECT_EQ(q.MayOpen(), c.opens) << "failed at " << c.failure_answer_ms << " ms, then " << c.answers_ms.size()
                                        << " answers";
        q.ServerStarting();
        EXPECT_TRUE(q.MayOpen()) << "a server starting is opened whatever the failure before";
    }
}

// The pace is that of the server in use: timed only by pace questions answered within a call's
// limit, and none once another server is taken up.
TEST(ServerStateTest, ThePaceIsTimedOnlyByTheServerInUsesQuickAnswers)
{
    ServerState q;
    AskAndAnswer(q, 0, 40);
    EXPECT_EQ(q.PaceMs(), 0) << "a question of the watch for a server times no pace";
    AskAndAnswer(q, 1000, 40, true);
    EXPECT_EQ(q.PaceMs(), 40);
    AskAndAnswer(q, 2000, 3000, true);
    EXPECT_EQ(q.PaceMs(), 40) << "an answer after a stop is no pace";
    int before = q.Ask(6000);
    q.TakeUp();
    EXPECT_EQ(q.PaceMs(), 0);
    EXPECT_FALSE(q.Answer(before, 6010)) << "an answer to a question asked before the take-up";
    EXPECT_TRUE(q.AllAnswered());
    AskAndAnswer(q, 7000, 60, true);
    EXPECT_EQ(q.PaceMs(), 60);
}

// The first key of a burst has the pace timed only when nothing asked is unanswered (an answer
// behind another times both) and the pace is unknown or a second old: keys at a person's pace
// each begin a burst, and each asked the server a question of its own.
TEST(ServerStateTest, ThePaceIsTimedAgainOnlyOnceItIsASecondOld)
{
    ServerState q;
    EXPECT_TRUE(q.PaceDue(0)) << "no pace yet";
    int asked = q.Ask(1000, true);
    EXPECT_FALSE(q.PaceDue(1010)) << "its question unanswered";
    ASSERT_TRUE(q.Answer(asked, 1040));
    EXPECT_EQ(q.PaceMs(), 40);
    EXPECT_FALSE(q.PaceDue(1900)) << "timed 0.9 s ago";
    EXPECT_TRUE(q.PaceDue(2000)) << "timed a second ago";
    q.Ask(2000);
    EXPECT_FALSE(q.PaceDue(2500)) << "another question unanswered";
    q.TakeUp();
    EXPECT_TRUE(q.PaceDue(2500)) << "another server, without a pace";
}

// How long a click waits behind keys a server that answered still holds: as long as the slowest
// sign of the server's turn, its pace, its last answer or the hand-backs of its keys. The pace
// alone gave the least to a server over a call's limit a turn (it has no pace), and to one whose
// pace question found its loop about to turn: the click went ahead of the keys typed before it.
TEST(ServerStateTest, AClickBehindKeysWaitsAsLongAsTheServerIsSlow)
{
    const struct {
        const char* what;
        int answer_ms; // to the pace question
        std::vector<int> hand_backs_ms;
        int patience_ms;
    } cases[] = {
        { "a quick server", 20, { 5, 8 }, CALL_LIMIT_MS },
        { "a server over a call's limit a turn", 1004, {}, 12000 },
        { "a quick answer, keys handed back late", 100, { 2400, 2400 }, 4800 },
        { "a late key, then a quick one", 20, { 4000, 10 }, 4000 },
        { "a late key, then three quick ones", 20, { 4000, 10, 10, 10 }, 1000 },
        { "a server stopped a minute", 20, { 60000 }, 12000 },
    };
    for(const auto& c : cases) {
        ServerState q;
        AskAndAnswer(q, 0, c.answer_ms, true);
        for(int ms : c.hand_backs_ms)
            q.HandedBack(ms);
        EXPECT_EQ(q.HandBackPatienceMs(), c.patience_ms) << c.what;
    }
    // Another server taken up has none of the gone one's hand-backs.
    ServerState q;
    q.HandedBack(5000);
    q.TakeUp();
    AskAndAnswer(q, 0, 20, true);
    EXPECT_EQ(q.HandBackPatienceMs(), CALL_LIMIT_MS);
}

} // namespace
