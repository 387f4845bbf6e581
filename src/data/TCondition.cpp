// TCondition: schema, defaults, evaluation and listing of conditions.
#include "data/TCondition.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"
#include "data/TBrelloquin.h"
#include "data/TObjectList.h"

#include <wx/log.h>

namespace {

// Field, type, link table, versions from and to, storage.
constexpr TFieldRow kConditionFields[] = {
    {XN_ConditionIsVariable, ftBool, kAnyTable, 1},
    {XN_ConditionValue, ftBool, kAnyTable, 1, -1, kStoreBoth},
    {XN_ConditionReturnNegate, ftBool, kAnyTable, 1},
    {XN_ConditionCondition1Negate, ftBool, kAnyTable, 1},
    {XN_ConditionCondition2Negate, ftBool, kAnyTable, 1},
    {XN_ConditionOperator, ftInt, kAnyTable, 1},
    {XN_ConditionCondition1, ftLink, kAnyTable, 1},
    {XN_ConditionCondition2, ftLink, kAnyTable, 1},
};

// The values stored in ConditionOperator. Any other number falls to the default branch of
// EvaluateStep, which keeps only the first operand's result.
enum { eOperatorAnd = 0, eOperatorOr = 1 };

// Formats a condition's name and object id for the warnings below, for example 'Door open' (id:
// 12).
wxString Describe(const TBrelloquinObject& condition)
{
    return wxString::Format("'%s' (id: %d)", condition.GetName(), condition.GetId().fObjectId);
}

} // namespace

// A function-local static, built on the first call (thread-safely under C++11 rules); every later
// call returns the same object.
TTableClass* TCondition::GetTableClass()
{
    static TTableClass tableClass(XN_Condition, eConditions, -1, -1);
    return &tableClass;
}

void TCondition::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kConditionFields);
    tableClass.SetOnCreate(&TCondition::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// A new condition is a variable (it returns its stored Value) and has the And operator preset for
// when it is switched to combining.
void TCondition::OnCreate(const TBrelloquinObject& condition)
{
    condition.SetBool(XN_ConditionIsVariable, true, true);
    condition.SetInt(XN_ConditionOperator, eOperatorAnd, true);
}

// Each top-level evaluation starts with an empty ancestor stack.
bool TCondition::Evaluate() const
{
    TObjectList stack;
    return EvaluateWithStack(stack);
}

// Besides the cycle and depth checks, the step budget bounds total work. The stack only holds the
// current path, so shared sub-conditions are not cycles, yet they can still blow up. For example,
// a chain of 30 conditions, each linking the next as both operands, would visit about 2^30 nodes
// without the budget.
bool TCondition::EvaluateWithStack(TObjectList& stack) const
{
    int steps = kMaxSteps;
    const bool result = EvaluateStep(stack, steps);
    // steps is negative only when the budget ran out somewhere during the walk; any partial result
    // is then discarded.
    if (steps >= 0)
        return result;
    wxLogWarning("TCondition::Evaluate: condition %s needs more than %d evaluation steps; it counts as false",
                 Describe(*this), kMaxSteps);
    return false;
}

// Each call spends one step, except on empty conditions. Both operands are always evaluated with
// no short-circuit, so each one costs steps and can log its own warnings.
bool TCondition::EvaluateStep(TObjectList& stack, int& steps) const
{
    if (IsEmpty())
        return true;
    // Once the budget is spent the result is thrown away; only unwinding is left to do.
    if (--steps < 0)
        return false;
    // A variable condition returns its stored Value before the stack checks, so variables never
    // enter the stack.
    if (GetBool(XN_ConditionIsVariable))
        return GetBool(XN_ConditionValue);
    // The condition is already an ancestor on the current path. For A linking B linking A, the
    // chain reads 'A' (id) - 'B' (id) - 'A' (id), and the warning names the outermost condition,
    // stack.Front().
    if (stack.Find(*this) != stack.end()) {
        wxString chain;
        for (const auto& entry : stack)
            chain << Describe(*entry) << " - ";
        chain << Describe(*this);
        const TBrelloquinObject& outermost = *stack.Front();
        wxLogWarning("Tried to evaluate condition '%s' (id: %d) which has a cyclic reference: %s",
                     outermost.GetName(), outermost.GetId().fObjectId, chain);
        return false;
    }
    // At most kMaxDepth (256) ancestors may sit on the stack; a condition below that depth counts
    // as false.
    if (stack.Size() >= static_cast<size_t>(kMaxDepth)) {
        wxLogWarning("TCondition::Evaluate: condition %s is nested deeper than %d conditions; "
                     "it counts as false",
                     Describe(*this), kMaxDepth);
        return false;
    }

    const TCondition first(GetLink(XN_ConditionCondition1));
    const TCondition second(GetLink(XN_ConditionCondition2));
    // Pushed only while its two operands run, and popped before combining. A sibling branch
    // reusing the same sub-condition therefore does not see it as an ancestor.
    stack.PushBack(*this);
    bool firstResult = first.EvaluateStep(stack, steps);
    bool secondResult = second.EvaluateStep(stack, steps);
    stack.PopBack();

    if (GetBool(XN_ConditionCondition1Negate))
        firstResult = !firstResult;
    if (GetBool(XN_ConditionCondition2Negate))
        secondResult = !secondResult;

    bool result;
    switch (GetInt(XN_ConditionOperator)) {
        case eOperatorAnd: result = firstResult && secondResult; break;
        case eOperatorOr: result = firstResult || secondResult; break;
        default: result = firstResult; break;
    }
    if (first.IsEmpty())
        result = secondResult;
    if (second.IsEmpty())
        result = firstResult;

    // The overall negation comes last, so it also flips the one-operand and both-empty results.
    if (GetBool(XN_ConditionReturnNegate))
        result = !result;
    return result;
}

// Fails without writing for an empty condition, for a non-variable one, or for a value that is
// already stored; only a real change is written.
bool TCondition::SetValue(bool value) const
{
    if (IsEmpty() || !GetBool(XN_ConditionIsVariable) || GetBool(XN_ConditionValue) == value)
        return false;
    SetBool(XN_ConditionValue, value, true);
    return true;
}

// Adds a header and one line per condition, sorted by name. The value shown is the stored Value
// field, not Evaluate's result, so a combining condition shows whatever Value holds.
void TCondition::ListAll(wxArrayString& lines, const TBrelloquin& game)
{
    TObjectList conditions;
    game.GetObjects(eConditions, conditions, false);
    // A game without conditions gets this single line and no header.
    if (conditions.Empty()) {
        lines.Add("This Game Has No Conditions");
        return;
    }
    lines.Add("All Conditions:");
    conditions.Sort(CompareObjectsByName);
    for (const auto& condition : conditions)
        lines.Add(wxString::Format("Condition: \"%s\" (Id: %d), Value: %s", condition->GetName(),
                                   condition->GetId().fObjectId,
                                   condition->GetBool(XN_ConditionValue) ? "True" : "False"));
}
