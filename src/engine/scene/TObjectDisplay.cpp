// TObjectDisplay: the picture, own animation, opacity, name and actions of displayed objects.
#include "engine/scene/TObjectDisplay.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/core/TText.h"

TObjectDisplay::TObjectDisplay(const TBrelloquinObject& object)
    : TDisplayObject(object)
{
    fPicture.Assign(object.GetLink(XN_ObjectSprite).GetSprite(XN_SpriteSprite));
    // fSprite points at the member picture and does not own it; the destructor clears the pointer
    // while the picture still exists.
    fSprite = &fPicture;
    // Starting inactive keeps the first SetActive(true) from being skipped as a repeat, so that
    // call starts the own animation.
    fActive = false;
    fCurrentAnimation = nullptr;
    // ObjectVisibility holds percent: 50 becomes 0.5.
    fVisibility = static_cast<float>(object.GetInt(XN_ObjectVisibility)) / 100.0f;
    fVisibilityStart = fVisibilityTarget = fVisibility;
    // Start and target both equal the stored visibility first, so the fade runs from the stored
    // value towards ObjectDestVisibility.
    SetVisibility(object.GetInt(XN_ObjectDestVisibility), object.GetInt(XN_ObjectTimeToDestVisibility));
}

TObjectDisplay::~TObjectDisplay()
{
    fSprite = nullptr;
}

void TObjectDisplay::SetActive(bool active)
{
    if (active == fActive)
        return;
    if (active) {
        // The own animation starts only when it is one of the object's animations.
        const TBrelloquinObject& own = GetLink(XN_ObjectAnimation);
        TObjectList list;
        // Without an own animation the list stays empty, listed stays false, and an empty object
        // is started, which shows no animation.
        if (!own.IsEmpty())
            GetLinks(XN_ObjectAnimations, false, list);
        bool listed = false;
        for (const auto& animation : list)
            listed = listed || *animation == own;
        StartOwnAnimation(listed ? own : TBrelloquinObject());
    } else {
        HideCurrentAnimation();
        // Deactivating also gives back the picture's texture.
        fPicture.ReleaseTexture();
    }
    fActive = active;
}

void TObjectDisplay::GetName(wxString& name) const
{
    name.clear();
    const TBrelloquinObject& text = GetLink(XN_ObjectName);
    if (!text.IsEmpty())
        name = TText(text).GetText();
}

void TObjectDisplay::ApplyVisibility()
{
    // Stored back as percent, truncated: 0.555 becomes 55.
    SetInt(XN_ObjectVisibility, static_cast<int>(fVisibility * 100.0f), false);
}

void TObjectDisplay::GetActions(TObjectList& actions)
{
    GetSortedLinks(XN_ObjectActions, actions);
}
