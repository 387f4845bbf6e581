// TCondition: schema, defaults, evaluation and listing of conditions.
#include "data/game/kinds/story/TCondition.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"

#include <wx/log.h>

#include <unordered_map>
#include <unordered_set>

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

// Values of the Operator field; OnCreate stores eOperatorAnd, and any other stored number makes
// EvaluateStep keep only the first operand's result.
enum { eOperatorAnd = 0, eOperatorOr = 1 };

wxString Describe(const TBrelloquinObject& condition)
{
    return wxString::Format("'%s' (id: %d)", condition.GetName(), condition.GetId().fObjectId);
}

} // namespace

TTableClass* TCondition::GetTableClass()
{
    // A function-local static, built on the first call; RegisterFields and every later caller
    // share this one instance.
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

void TCondition::OnCreate(const TBrelloquinObject& condition)
{
    // A new condition is a variable, so evaluation returns its stored Value; its operator is
    // already and for when it gets operands.
    condition.SetBool(XN_ConditionIsVariable, true, true);
    condition.SetInt(XN_ConditionOperator, eOperatorAnd, true);
}

bool TCondition::Evaluate() const
{
    // A fresh stack makes this condition the outermost one of the evaluation.
    TObjectList stack;
    return EvaluateWithStack(stack);
}

// What one evaluation knows: the results of the conditions that met no cycle, the conditions
// worked out so far, the conditions whose cycle was reported, and how many more times conditions
// that met a cycle may be worked out again.
struct TCondition::TEvaluation
{
    // Holds only results that did not depend on the stack, so a later use of the same condition
    // returns at once.
    std::unordered_map<const TBrelloquinObject*, bool> results;
    // Non-variable conditions that got past the cycle and depth checks; a second insert means the
    // condition is worked out again and costs a repeat.
    std::unordered_set<const TBrelloquinObject*> evaluated;
    std::unordered_set<const TBrelloquinObject*> reportedCycles;
    // Counted down once per repeat; below zero the evaluation is spent.
    int repeatsLeft = kMaxRepeats;
};

bool TCondition::EvaluateWithStack(TObjectList& stack) const
{
    // A new TEvaluation per call, so remembered results, the repeat budget and cycle reports never
    // carry over between evaluations.
    TEvaluation evaluation;
    bool contextual = false;
    const bool result = EvaluateStep(stack, evaluation, contextual);
    // Once repeatsLeft went below zero every later step returned false without work, so the result
    // is incomplete and the whole evaluation counts as false.
    if (evaluation.repeatsLeft >= 0)
        return result;
    wxLogWarning("TCondition::Evaluate: condition %s evaluates conditions of a cycle more than %d times; "
                 "it counts as false",
                 Describe(*this), kMaxRepeats);
    return false;
}

bool TCondition::EvaluateStep(TObjectList& stack, TEvaluation& evaluation, bool& contextual) const
{
    // Cleared first, so each early return below that leaves it alone gives a result that may be
    // remembered.
    contextual = false;
    // An empty handle is true; this is also how a missing operand drops out further down.
    if (IsEmpty())
        return true;
    // Once the repeats are spent the result is thrown away; only unwinding is left to do.
    if (evaluation.repeatsLeft < 0) {
        contextual = true;
        return false;
    }
    const TBrelloquinObject* self = GetTarget();
    if (auto known = evaluation.results.find(self); known != evaluation.results.end())
        return known->second;
    // A variable is answered from its stored value and is never pushed, so it cannot close a
    // cycle.
    if (GetBool(XN_ConditionIsVariable))
        return GetBool(XN_ConditionValue);
    // Finding this condition among its own ancestors means a cycle; it counts as false and is
    // contextual, so no ancestor remembers a result built on it.
    if (stack.Find(*this) != stack.end()) {
        contextual = true;
        // Where a cycle is met again and again in one evaluation, once is enough to say so.
        if (!evaluation.reportedCycles.insert(self).second)
            return false;
        wxString chain;
        for (const auto& entry : stack)
            chain << Describe(*entry) << " - ";
        chain << Describe(*this);
        // Not empty, since Find just found this condition on it; the message names the outermost
        // condition and the chain, e.g. "'A' (id: 1) - 'B' (id: 2) - 'A' (id: 1)".
        const TBrelloquinObject& outermost = *stack.Front();
        wxLogWarning("Tried to evaluate condition '%s' (id: %d) which has a cyclic reference: %s",
                     outermost.GetName(), outermost.GetId().fObjectId, chain);
        return false;
    }
    // Counts the ancestors: with 256 of them this condition is false, which bounds the recursion
    // depth.
    if (stack.Size() >= static_cast<size_t>(kMaxDepth)) {
        wxLogWarning("TCondition::Evaluate: condition %s is nested deeper than %d conditions; "
                     "it counts as false",
                     Describe(*this), kMaxDepth);
        contextual = true;
        return false;
    }
    // A first visit inserts and short-circuits past the decrement; each later visit of a condition
    // that was not remembered costs one repeat, and the 10001st leaves -1 and ends the work.
    if (!evaluation.evaluated.insert(self).second && --evaluation.repeatsLeft < 0) {
        contextual = true;
        return false;
    }

    const TCondition first(GetLink(XN_ConditionCondition1));
    const TCondition second(GetLink(XN_ConditionCondition2));
    // Pushed before both operands and popped after them, so each operand sees this condition as an
    // ancestor.
    stack.PushBack(*this);
    bool firstContextual = false, secondContextual = false;
    // Both operands are always worked out, without short-circuit, so both contextual flags are
    // known.
    bool firstResult = first.EvaluateStep(stack, evaluation, firstContextual);
    bool secondResult = second.EvaluateStep(stack, evaluation, secondContextual);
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
    // An empty operand is ignored and the other's result, negation included, is taken; with both
    // empty the first's is kept: true, or false if negated.
    if (first.IsEmpty())
        result = secondResult;
    if (second.IsEmpty())
        result = firstResult;

    if (GetBool(XN_ConditionReturnNegate))
        result = !result;
    contextual = firstContextual || secondContextual;
    // Remembered only when neither operand met a cycle, the depth limit or the end of the repeats.
    if (!contextual)
        evaluation.results.emplace(self, result);
    return result;
}

bool TCondition::SetValue(bool value) const
{
    // Only a non-empty variable changes; storing the value it already has returns false.
    if (IsEmpty() || !GetBool(XN_ConditionIsVariable) || GetBool(XN_ConditionValue) == value)
        return false;
    SetBool(XN_ConditionValue, value, true);
    return true;
}

void TCondition::ListAll(wxArrayString& lines, const TBrelloquin& game)
{
    TObjectList conditions;
    game.GetObjects(eConditions, conditions, false);
    if (conditions.Empty()) {
        lines.Add("This Game Has No Conditions");
        return;
    }
    lines.Add("All Conditions:");
    conditions.Sort(CompareObjectsByName);
    // Lists the stored Value field, not the result of Evaluate, so a compound condition shows
    // whatever Value it holds.
    for (const auto& condition : conditions)
        lines.Add(wxString::Format("Condition: \"%s\" (Id: %d), Value: %s", condition->GetName(),
                                   condition->GetId().fObjectId,
                                   condition->GetBool(XN_ConditionValue) ? "True" : "False"));
}
