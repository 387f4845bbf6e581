// TClipboard: the object clipboard. Deep-copies object trees (an object with everything it owns)
// between databases, re-making the links among the copies, keeps the copies in a private database
// under a root object, and turns that database into a text and back.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/model/TCopyContext.h"
#include "data/model/TObjectList.h"

#include <memory>
#include <vector>

class TBrelloquin;
class TTableClass;

// One record of the copy map: an object being or already copied, and its copy once known.
struct TCopyEntry
{
    TBrelloquinObject source;
    TBrelloquinObject copy;
};

class TClipboard : public TCopyContext
{
public:
    // Registers the root class's fields (the link list ClipboardObjects) for a pair of versions.
    using TRegisterRootFields = void (*)(int versionLow, int versionHigh);

    // rootClass is the table class of the root object; registerRootFields registers its fields
    // whenever the process-wide field registry has lost them (a schema registration resets it).
    TClipboard(TTableClass* rootClass, TRegisterRootFields registerRootFields);
    ~TClipboard() override;
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    // Empties the database and makes it the clipboard's, with a new root object; the clipboard
    // deletes the database when it is cleared if it owns it (one it does not own must outlive it).
    void Init(TBrelloquin* database, bool ownsDatabase);
    // Removes the copies and the root object; clears and deletes an owned database.
    void Clear();

    TBrelloquin* GetDatabase() const { return fDatabase; }
    const TBrelloquinObject* GetRootObject() const { return fRootObject.get(); }

    // A deep copy of source as a new entry of the clipboard's objects.
    void Copy(TBrelloquinObject& copy, const TBrelloquinObject& source);
    // Moves object into the clipboard's objects.
    void Cut(TBrelloquinObject& copy, const TBrelloquinObject& object, bool standalone);
    // Moves source into targetParent's link field fieldId; across databases by copy and deletion.
    void CopyObject(TBrelloquinObject& result, const TBrelloquinObject& source, const TBrelloquinObject& targetParent,
                    int fieldId, bool standalone, bool reuse);
    // Copies source and everything it owns into targetParent's link field fieldId.
    void DeepCopy(TBrelloquinObject& copy, const TBrelloquinObject& source, const TBrelloquinObject& targetParent,
                  int fieldId, bool standalone, bool reuse);

    // The first of the clipboard's objects by order, or an empty handle.
    void GetFirstObject(TBrelloquinObject& first) const;
    // The clipboard's objects in list order; true when there is one at least.
    bool GetObjects(TObjectList& objects) const;
    // Whether the clipboard holds objects of the table.
    bool HoldsTable(int tableId) const;

    // The database as a game document followed by one ClipboardObject element per copied object.
    bool ToString(wxString& text) const;
    // Reads the text form back; only documents of the current data version are accepted.
    bool FromString(const wxString& text);

    // Copy passes.
    void BeginCopy(const TBrelloquinObject& copyRoot, bool reuse);
    void BeginCopyWithoutRoot(bool reuse);
    void EndCopy();
    void SetRestrictRemapping(bool restrict) { fRestrictRemapping = restrict; }

    // The copy map.
    bool IsInsideCopyRoot(const TBrelloquinObject& object) override;
    void GetCopyOf(TBrelloquinObject& copy, const TBrelloquinObject& object);
    void RecordCopy(const TBrelloquinObject& source, const TBrelloquinObject& copy);
    void AddPlaceholder(const TBrelloquinObject& object);
    // The copy remembers, by identifiers, the objects that linked to source.
    void CopyIncomingLinks(const TBrelloquinObject& source, const TBrelloquinObject& copy);
    // Points the objects that copy remembers (by identifiers) as linking to source at copy.
    void RemapLinks(const TBrelloquinObject& source, const TBrelloquinObject& copy);

    void CopyOwnedChild(const TBrelloquinObject& child, const TBrelloquinObject& newParent, int fieldId) override;
    void DeferLink(const TBrelloquinObject& target, const TBrelloquinObject& holder, int fieldId) override;

protected:
    // Registers the root class's fields again when the field registry no longer has them.
    void EnsureRootFields() const;
    // For a clipboard whose database went away after Clear.
    void ForgetDatabase() { fDatabase = nullptr; }
    void NameGameObject(const wxString& name) const;

private:
    struct TDeferredLink
    {
        TBrelloquinObject target;
        TBrelloquinObject holder;
        int fieldId;
    };

    const TBrelloquinObject* FindCopy(const TBrelloquinObject& source) const;
    void ResolveDeferredLinks();
    void DropCopyMap();

    std::vector<std::unique_ptr<TCopyEntry>> fEntries;
    std::vector<std::unique_ptr<TDeferredLink>> fDeferredLinks;
    // The sources being copied right now, outermost first: an owner cycle must not recurse forever.
    std::vector<const TBrelloquinObject*> fCopyStack;
    TObjectList fDeferredDeletions;
    TBrelloquinObject fCopyRoot;
    std::unique_ptr<TBrelloquinObject> fRootObject;
    TBrelloquin* fDatabase = nullptr;
    TTableClass* fRootClass;
    TRegisterRootFields fRegisterRootFields;
    bool fOwnsDatabase = false;
    bool fReuseExisting = false;
    bool fInCopyPass = false;
    bool fRestrictRemapping = false;
};
