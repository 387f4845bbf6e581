// TObjectDisplay: what every displayed object of the Objects table shares (scene objects and
// inventory items): its picture, its own animation, its opacity, its name and its actions.
#pragma once

#include "engine/scene/TDisplayObject.h"
#include "render/gl/TTextureSprite.h"

class TObjectDisplay : public TDisplayObject
{
public:
    // Inactive, with the object's picture and its visibility fade started.
    explicit TObjectDisplay(const TBrelloquinObject& object);
    ~TObjectDisplay() override;

    using TDisplayObject::GetName;

    // Activating starts the object's own animation (when it is one of its animations);
    // deactivating hides it and gives the picture's texture back.
    void SetActive(bool active) override;
    // ObjectName in the current language; empty without one.
    void GetName(wxString& name) const override;
    void ApplyVisibility() override;
    // ObjectActions, by order.
    void GetActions(TObjectList& actions) override;

    TTextureSprite& GetPicture() { return fPicture; }

protected:
    TTextureSprite fPicture;
};
