// ConditionLeaves: collecting and releasing the observed leaves of a condition tree.
#include "engine/scene/ConditionLeaves.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"
#include "data/model/TFieldListener.h"

#include <wx/log.h>

#include <algorithm>

namespace {

wxString Describe(const TBrelloquinObject& condition)
{
    return wxString::Format("'%s' (id: %d)", condition.GetName(), condition.GetId().fObjectId);
}

} // namespace

void CollectLeafConditions(const TBrelloquinObject& condition, TFieldListener& listener,
                           std::vector<TBrelloquinObject>& leaves, std::vector<TBrelloquinObject>& stack)
{
    // A variable condition is a leaf: it is observed and listed, and its links are not followed.
    if (condition.GetBool(XN_ConditionIsVariable)) {
        condition.AddObserver(&listener, TFieldListener::kFieldChanged);
        leaves.push_back(condition);
        return;
    }
    // A combined condition already on the stack means the tree loops back; the chain from the
    // outermost condition to the repeat is logged and only this branch ends, sibling branches go
    // on.
    if (std::find(stack.begin(), stack.end(), condition) != stack.end()) {
        wxString chain;
        for (const auto& entry : stack)
            chain << Describe(entry) << " - ";
        chain << Describe(condition);
        wxLogWarning("Condition '%s' (id: %d) has a cyclic reference: %s", stack.front().GetName(),
                     stack.front().GetId().fObjectId, chain);
        return;
    }
    stack.push_back(condition);
    // Condition1 is followed before Condition2, giving tree order; an empty operand is skipped.
    for (int field : {XN_ConditionCondition1, XN_ConditionCondition2}) {
        const TBrelloquinObject& next = condition.GetLink(field);
        if (!next.IsEmpty())
            CollectLeafConditions(next, listener, leaves, stack);
    }
    // Popped after its subtree, so the same condition reached again through another branch is not
    // taken for a cycle.
    stack.pop_back();
}

void ReleaseLeafConditions(TFieldListener& listener, std::vector<TBrelloquinObject>& leaves)
{
    for (const auto& condition : leaves)
        condition.RemoveObserver(&listener);
    leaves.clear();
}
