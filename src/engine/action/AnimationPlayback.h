// AnimationPlayback: starting, stopping and asking after an animation of the game for the action
// parts, the script commands and the console. An animation of an outfit plays on its character;
// any other is shown by the animation list for its owner.
#pragma once

class TAnimationInstanceBase;
class TBrelloquinObject;

// Starts the animation; the instance, or null when it already runs, cannot be shown or is not an
// animation (a character is only waited for).
TAnimationInstanceBase* PlayAnimation(const TBrelloquinObject& animation, bool reverse);
// Stops the animation (an outfit's only while its character plays it).
void StopAnimation(const TBrelloquinObject& animation);
// An animation: its running instance is active. A character: it plays an animation of the game.
bool IsAnimationPlaying(const TBrelloquinObject& object);
