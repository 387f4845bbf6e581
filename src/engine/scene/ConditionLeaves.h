// ConditionLeaves: the variable conditions (leaves) of a condition tree, observed by the run-time
// objects whose activity follows the tree (scene objects, interface buttons). A tree whose
// combined conditions refer back to one another is reported once per cycle met, and collection
// ends there.
#pragma once

#include <vector>

class TBrelloquinObject;
class TFieldListener;

// Registers the listener on every leaf of the tree below condition and appends the leaf, in tree
// order (a leaf reached twice is appended twice). stack holds the combined conditions being
// followed, outermost first; callers start with an empty one.
void CollectLeafConditions(const TBrelloquinObject& condition, TFieldListener& listener,
                           std::vector<TBrelloquinObject>& leaves, std::vector<TBrelloquinObject>& stack);
// Removes the listener from every leaf and empties the list.
void ReleaseLeafConditions(TFieldListener& listener, std::vector<TBrelloquinObject>& leaves);
