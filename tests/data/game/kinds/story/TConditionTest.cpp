// Tests of conditions: evaluation with operators, negations, empty operands, cycles and deep
// nesting; setting variables; the console listing.
#include "data/game/KindTestGame.h"
#include "ScopedLogCapture.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// A variable condition holding the given value. The tests rely on a new condition being a
// variable, since Combined clears that flag explicitly.
TCondition Variable(TKindTestGame& db, bool value, const wxString& name = "v")
{
    const TCondition condition = db.Create(eConditions, TBrelloquinObject(), -1, name);
    condition.SetBool(XN_ConditionValue, value, false);
    return condition;
}

// A non-variable condition combining two operands with the operator. A null operand clears that
// link, leaving the operand empty.
TCondition Combined(TKindTestGame& db, int op, const TBrelloquinObject* first, const TBrelloquinObject* second,
                    const wxString& name = "c")
{
    const TCondition condition = db.Create(eConditions, TBrelloquinObject(), -1, name);
    condition.SetBool(XN_ConditionIsVariable, false, false);
    condition.SetInt(XN_ConditionOperator, op, false);
    condition.SetLinkOrClear(XN_ConditionCondition1, first, false);
    condition.SetLinkOrClear(XN_ConditionCondition2, second, false);
    return condition;
}

// kNone leaves the operand link empty; kTrue and kFalse pick the matching variable.
enum Operand { kNone, kTrue, kFalse };

struct EvaluationCase
{
    int op;
    Operand first, second;
    bool negateFirst, negateSecond, negateResult;
    bool expected;
};

// Operator 0 is and, 1 is or, and any other returns the first operand. Operand negations apply
// before combining, the result negation after. An empty operand yields the other operand as it
// stands after its own negation. With both empty the result is true, flipped by the first negation
// or the result negation but not by the second, as the last rows show.
const EvaluationCase kEvaluations[] = {
    {0, kTrue, kTrue, false, false, false, true},
    {0, kTrue, kFalse, false, false, false, false},
    {0, kTrue, kFalse, false, true, false, true},
    {0, kFalse, kFalse, true, true, false, true},
    {0, kTrue, kTrue, false, false, true, false},
    {1, kFalse, kTrue, false, false, false, true},
    {1, kFalse, kFalse, false, false, false, false},
    {1, kTrue, kFalse, true, false, false, false},
    {1, kFalse, kFalse, false, false, true, true},
    {2, kTrue, kFalse, false, false, false, true},  // any other operator takes the first operand
    {7, kFalse, kTrue, false, false, false, false},
    {0, kFalse, kNone, false, false, false, false}, // an empty operand leaves the other one
    {0, kFalse, kNone, true, false, false, true},
    {1, kNone, kTrue, false, false, false, true},
    {0, kNone, kFalse, false, true, false, true},
    {0, kNone, kNone, false, false, false, true},
    {0, kNone, kNone, true, false, false, false},
    {1, kNone, kNone, false, true, false, true},
    {0, kNone, kNone, false, false, true, false},
};

TEST(TCondition, EvaluatesOperatorsNegationsAndEmptyOperands)
{
    for (const EvaluationCase& c : kEvaluations) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " operands " << c.first << "," << c.second
                                        << " negations " << c.negateFirst << c.negateSecond << c.negateResult);
        // A fresh database per row keeps objects from earlier rows apart.
        TKindTestGame db;
        const TCondition t = Variable(db, true);
        const TCondition f = Variable(db, false);
        auto operand = [&](Operand o) -> const TBrelloquinObject* { return o == kNone ? nullptr : o == kTrue ? &t : &f; };
        const TCondition condition = Combined(db, c.op, operand(c.first), operand(c.second));
        condition.SetBool(XN_ConditionCondition1Negate, c.negateFirst, false);
        condition.SetBool(XN_ConditionCondition2Negate, c.negateSecond, false);
        condition.SetBool(XN_ConditionReturnNegate, c.negateResult, false);
        EXPECT_EQ(c.expected, condition.Evaluate());
    }
}

TEST(TCondition, VariableIgnoresItsOperands)
{
    TKindTestGame db;
    const TCondition f = Variable(db, false);
    const TCondition v = Variable(db, true);
    // Although v links a false operand and negates its result, a variable returns its stored value
    // unchanged.
    v.SetLink(XN_ConditionCondition1, f, false);
    v.SetBool(XN_ConditionReturnNegate, true, false);
    EXPECT_TRUE(v.Evaluate());
}

TEST(TCondition, NestedCombinations)
{
    TKindTestGame db;
    const TCondition t = Variable(db, true);
    const TCondition f = Variable(db, false);
    const TCondition inner = Combined(db, 1, &f, &t);       // true
    const TCondition outer = Combined(db, 0, &inner, &t);   // true
    EXPECT_TRUE(outer.Evaluate());
    // Changing a leaf is seen at once: inner stays true, but and-ing with the now false t makes
    // outer false.
    t.SetBool(XN_ConditionValue, false, false);
    EXPECT_FALSE(outer.Evaluate());
}

TEST(TCondition, SelfReferenceIsFalseWithTheChainLogged)
{
    TKindTestGame db;
    // Captures log messages so the cycle warning's text and level can be checked.
    ScopedLogCapture log;
    const TCondition t = Variable(db, true);
    const TCondition self = Combined(db, 1, nullptr, &t, "loop");
    // The condition becomes its own first operand.
    self.SetLink(XN_ConditionCondition1, self, false);
    const int id = self.GetId().fObjectId;
    EXPECT_TRUE(self.Evaluate()) << "the cyclic operand is false, or-ed with true";
    self.SetInt(XN_ConditionOperator, 0, false);
    EXPECT_FALSE(self.Evaluate());
    // The chain starts at the evaluated condition and lists each member until one repeats.
    EXPECT_TRUE(log.Contains(wxString::Format("Tried to evaluate condition 'loop' (id: %d) which has a cyclic "
                                              "reference: 'loop' (id: %d) - 'loop' (id: %d)",
                                              id, id, id),
                             wxLOG_Warning));
}

TEST(TCondition, LongerCycleNamesEveryMember)
{
    TKindTestGame db;
    ScopedLogCapture log;
    const TCondition a = Combined(db, 0, nullptr, nullptr, "a");
    const TCondition b = Combined(db, 0, &a, nullptr, "b");
    a.SetLink(XN_ConditionCondition1, b, false);
    // a and b are each other's first operand. Both are and-combinations, so the cycle's false
    // operand makes a false.
    EXPECT_FALSE(a.Evaluate());
    EXPECT_TRUE(log.Contains(wxString::Format("condition 'a' (id: %d) which has a cyclic reference: 'a' (id: %d) - "
                                              "'b' (id: %d) - 'a' (id: %d)",
                                              a.GetId().fObjectId, a.GetId().fObjectId, b.GetId().fObjectId,
                                              a.GetId().fObjectId)));
}

TEST(TCondition, ChainDeeperThanTheLimitIsFalseWithAWarning)
{
    TKindTestGame db;
    ScopedLogCapture log;
    TCondition inner = Variable(db, true);
    // kMaxDepth + 5 nested and-conditions above one true variable; the warning text names 256 as
    // the limit.
    for (int i = 0; i < TCondition::kMaxDepth + 5; ++i) {
        const TCondition next = Combined(db, 0, &inner, nullptr);
        inner = next;
    }
    EXPECT_FALSE(inner.Evaluate());
    EXPECT_TRUE(log.Contains("nested deeper than 256 conditions", wxLOG_Warning));

    log.Clear();
    TCondition shallow = Variable(db, true);
    // Exactly kMaxDepth levels are still allowed and evaluate normally.
    for (int i = 0; i < TCondition::kMaxDepth; ++i) {
        const TCondition next = Combined(db, 0, &shallow, nullptr);
        shallow = next;
    }
    EXPECT_TRUE(shallow.Evaluate()) << "a chain at the limit still evaluates";
    EXPECT_FALSE(log.Contains("nested deeper"));
}

// Each level uses the level below twice: 2^n uses of the bottom for n levels.
TCondition Diamond(TKindTestGame& db, const TCondition& bottom, int levels)
{
    // next uses below as both operands, so 60 levels give 2^60 paths down to the bottom.
    TCondition below = bottom;
    for (int i = 0; i < levels; ++i) {
        const TCondition next = Combined(db, 0, &below, &below);
        below = next;
    }
    return below;
}

TEST(TCondition, SharedOperandsAreEvaluatedOncePerEvaluation)
{
    TKindTestGame db;
    const TCondition leaf = Variable(db, true);
    // Evaluating each shared condition once per evaluation keeps 60 levels at one visit per
    // condition instead of about 10^18 visits.
    EXPECT_TRUE(Diamond(db, leaf, 13).Evaluate());
    const TCondition huge = Diamond(db, leaf, 60);
    EXPECT_TRUE(huge.Evaluate());
    huge.SetBool(XN_ConditionReturnNegate, true, false);
    EXPECT_FALSE(huge.Evaluate());
    // Changing the leaf between evaluations shows no result is kept from one evaluation to the
    // next.
    leaf.SetBool(XN_ConditionValue, false, false);
    huge.SetBool(XN_ConditionReturnNegate, false, false);
    EXPECT_FALSE(huge.Evaluate()) << "a new evaluation sees the changed leaf";
}

TEST(TCondition, SharedOperandsInACycleCannotMakeEvaluationHang)
{
    TKindTestGame db;
    ScopedLogCapture log;
    const TCondition t = Variable(db, true);
    // loop or-s itself with true, so every evaluation of it meets the cycle.
    const TCondition loop = Combined(db, 1, nullptr, &t, "loop");
    loop.SetLink(XN_ConditionCondition1, loop, false);
    // A condition that meets a cycle is evaluated again wherever it is used.
    EXPECT_TRUE(Diamond(db, loop, 3).Evaluate());
    // Three levels use loop 8 times, far below the cut-off.
    EXPECT_FALSE(log.Contains("more than"));

    // At 60 levels loop would be reached 2^60 times. The evaluation stops once conditions of a
    // cycle have been evaluated more than 10000 times.
    const TCondition huge = Diamond(db, loop, 60);
    huge.SetBool(XN_ConditionReturnNegate, true, false);
    log.Clear();
    EXPECT_FALSE(huge.Evaluate()) << "an evaluation cut short is false, whatever its negations";
    EXPECT_TRUE(log.Contains("evaluates conditions of a cycle more than 10000 times", wxLOG_Warning));
    // Counts the cycle warnings, which are expected once per evaluation, not once per use of loop.
    size_t cycleWarnings = 0;
    for (const auto& entry : log.Entries())
        cycleWarnings += entry.text.Contains("which has a cyclic reference") ? 1 : 0;
    EXPECT_EQ(1u, cycleWarnings) << "one evaluation reports a cycle once";
}

TEST(TCondition, SetValueChangesOnlyVariables)
{
    TKindTestGame db;
    const TCondition v = Variable(db, false);
    testdb::TRecordingListener listener;
    // The listener records notifications, so SetValue can be seen to notify for the changed field.
    v.AddObserver(&listener, 1);
    // SetValue returns whether the stored value changed.
    EXPECT_TRUE(v.SetValue(true));
    EXPECT_TRUE(v.GetBool(XN_ConditionValue));
    ASSERT_EQ(1u, listener.fCalls.size());
    EXPECT_EQ(XN_ConditionValue, listener.fCalls[0].fieldId);
    EXPECT_FALSE(v.SetValue(true)) << "the same value is no change";
    EXPECT_EQ(1u, listener.fCalls.size());
    v.RemoveObserver(&listener);

    // For a combined condition SetValue refuses, and the stored value stays false.
    const TCondition combined = Combined(db, 0, nullptr, nullptr);
    EXPECT_FALSE(combined.SetValue(true));
    EXPECT_FALSE(combined.GetBool(XN_ConditionValue));
}

TEST(TCondition, ListAll)
{
    TKindTestGame db;
    wxArrayString lines;
    TCondition::ListAll(lines, db);
    ASSERT_EQ(1u, lines.size());
    // With no conditions, only one line is produced.
    EXPECT_EQ("This Game Has No Conditions", lines[0]);

    const TCondition zed = Variable(db, true, "zed");
    const TCondition alpha = Variable(db, false, "alpha");
    const TCondition upper = Variable(db, false, "Beta");
    lines.clear();
    TCondition::ListAll(lines, db);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("All Conditions:", lines[0]);
    // Uppercase sorts before lowercase, so Beta precedes alpha, as in a code-unit comparison.
    EXPECT_EQ(wxString::Format("Condition: \"Beta\" (Id: %d), Value: False", upper.GetId().fObjectId), lines[1]);
    EXPECT_EQ(wxString::Format("Condition: \"alpha\" (Id: %d), Value: False", alpha.GetId().fObjectId), lines[2]);
    EXPECT_EQ(wxString::Format("Condition: \"zed\" (Id: %d), Value: True", zed.GetId().fObjectId), lines[3]);
}

} // namespace
