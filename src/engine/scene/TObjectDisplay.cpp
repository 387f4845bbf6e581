// TObjectDisplay: the picture, own animation, opacity, name and actions of displayed objects.
#include "engine/scene/TObjectDisplay.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/core/TText.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"

#include <utility>

TObjectDisplay::TObjectDisplay(const TBrelloquinObject& object)
    : TDisplayObject(object)
{
    fPicture.Assign(object.GetLink(XN_ObjectSprite).GetSprite(XN_SpriteSprite));
    fSprite = &fPicture;
    fActive = false;
    fCurrentAnimation = nullptr;
    fVisibility = static_cast<float>(object.GetInt(XN_ObjectVisibility)) / 100.0f;
    fVisibilityStart = fVisibilityTarget = fVisibility;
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
    TAnimationService* animations = TAnimationService::Get();
    if (active) {
        fCurrentAnimation = nullptr;
        const TBrelloquinObject& own = GetLink(XN_ObjectAnimation);
        if (!own.IsEmpty()) {
            TObjectList list;
            GetLinks(XN_ObjectAnimations, false, list);
            bool listed = false;
            for (const auto& animation : list)
                listed = listed || *animation == own;
            if (listed && animations)
                fCurrentAnimation = animations->ShowAnimation(own, false, 100, false);
        }
    } else {
        if (TAnimationInstanceBase* current = std::exchange(fCurrentAnimation, nullptr))
            if (animations)
                animations->HideAnimationInstance(current, true);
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
    SetInt(XN_ObjectVisibility, static_cast<int>(fVisibility * 100.0f), false);
}

void TObjectDisplay::GetActions(TObjectList& actions)
{
    GetSortedLinks(XN_ObjectActions, actions);
}
