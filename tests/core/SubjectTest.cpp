#include "core/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every call into a shared log as "name:Begin(n)" or "name:Update(id)".
class RecordingObserver : public CObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>& log, CSubject*& expectedSubject)
        : m_name(std::move(name)), m_log(log), m_expected(expectedSubject) {}
    void BeginUpdate(int count) override { m_log.push_back(m_name + ":Begin(" + std::to_string(count) + ")"); }
    void Update(CSubject* subject, int eventId) override
    {
        EXPECT_EQ(subject, m_expected);
        m_log.push_back(m_name + ":Update(" + std::to_string(eventId) + ")");
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    CSubject*& m_expected;
};

struct Fixture {
    std::vector<std::string> log;
    CSubject subject;
    CSubject* expected = &subject;
    RecordingObserver a{"a", log, expected};
    RecordingObserver b{"b", log, expected};
};

TEST(Subject, AttachTwiceKeepsOneEntryAndOrder)
{
    Fixture f;
    f.subject.Attach(&f.a);
    f.subject.Attach(&f.b);
    f.subject.Attach(&f.a);
    ASSERT_EQ(f.subject.GetObservers().size(), 2u);
    f.subject.Notify(5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:Update(5)", "b:Update(5)"}));
}

TEST(Subject, BatchCountsIdsBelowSixtyFourAndDeliversIdByIdToEveryone)
{
    Fixture f;
    f.subject.Attach(&f.a);
    f.subject.Attach(&f.b);
    f.subject.Notify(std::vector<int>{3, 70, -1});
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:Begin(2)", "b:Begin(2)", "a:Update(3)", "b:Update(3)",
                                               "a:Update(70)", "b:Update(70)", "a:Update(-1)", "b:Update(-1)"}));
}

TEST(Subject, EmptyBatchStillBegins)
{
    Fixture f;
    f.subject.Attach(&f.a);
    f.subject.Attach(&f.b);
    f.subject.Notify(std::vector<int>{});
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:Begin(0)", "b:Begin(0)"}));
    // 64 itself is not below 64; 63 is.
    f.log.clear();
    f.subject.Notify(std::vector<int>{64, 63});
    EXPECT_EQ(f.log[0], "a:Begin(1)");
}

// Events sent while no observer is attached are not kept for later ones, and a null observer is
// never attached.
TEST(Subject, EventsWithoutObserversAreNotKept)
{
    Fixture f;
    f.subject.Notify(7);
    f.subject.Notify(std::vector<int>{1, 2, 3});
    f.subject.Attach(nullptr);
    EXPECT_TRUE(f.subject.GetObservers().empty());
    f.subject.Attach(&f.a);
    f.subject.Notify(8);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:Update(8)"}));
}

// An observer that overrides nothing takes its place in the order without holding up the
// delivery to the observers after it.
TEST(Subject, PlainObserverDoesNotDisturbTheOthers)
{
    Fixture f;
    CObserver plain;
    f.subject.Attach(&plain);
    f.subject.Attach(&f.b);
    f.subject.Notify(std::vector<int>{1, 99});
    f.subject.Notify(4);
    EXPECT_EQ(f.subject.GetObservers(), (std::vector<CObserver*>{&plain, &f.b}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"b:Begin(1)", "b:Update(1)", "b:Update(99)", "b:Update(4)"}));
}

} // namespace
