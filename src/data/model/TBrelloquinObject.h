// TBrelloquinObject: the one class through which every subsystem reaches an object of the
// database. A real object owns its data group and is owned by its table; a handle refers to a
// real object and is registered with it, so it becomes empty when the object goes; an empty
// handle refers to nothing (it may carry the any-object mark or stored ids). Typed field getters
// and setters by field id answer neutral values on empty handles.
#pragma once

#include "data/model/FieldValue.h"
#include "data/model/TObjectId.h"
#include "platform/TBlockPool.h"

#include <memory>
#include <vector>

class TBrelloquin;
class TCopyContext;
class TDataGroup;
class TFieldListener;
class TLink;
class TObjectList;
class TTableClass;

class TBrelloquinObject : public TPooledObject
{
public:
    TBrelloquinObject();
    explicit TBrelloquinObject(int any);
    explicit TBrelloquinObject(const TObjectId& unresolved);
    // A real object with a new data group.
    TBrelloquinObject(int objectId, int order, int tableId, int databaseInstance, TBrelloquin* database,
                      TTableClass* tableClass);
    // A real object of a table: the object and its data group in one allocation.
    struct TStoredDeleter
    {
        void operator()(TBrelloquinObject* object) const;
    };
    using TStored = std::unique_ptr<TBrelloquinObject, TStoredDeleter>;
    static TStored MakeStored(int objectId, int order, int tableId, int databaseInstance, TBrelloquin* database,
                              TTableClass* tableClass);
    explicit TBrelloquinObject(const TBrelloquinObject* other);
    TBrelloquinObject(const TBrelloquinObject& other);
    TBrelloquinObject(TBrelloquinObject&& other);
    virtual ~TBrelloquinObject();

    TBrelloquinObject& operator=(const TBrelloquinObject& other);
    TBrelloquinObject& operator=(TBrelloquinObject&& other);
    TBrelloquinObject& operator=(const TBrelloquinObject* other);

    // Attachment and release.
    void Attach(const TBrelloquinObject* other);
    void Release(bool unregister);
    void RegisterHandle(TBrelloquinObject* handle);
    // Takes a handle registered with this real object off its list; the handle stays attached.
    void UnregisterHandle(TBrelloquinObject* handle);
    // Empties every handle registered with this real object at once (when a whole table or
    // database goes: the links among its objects then need no unhooking one by one).
    void EmptyHandles();
    // Makes room for count more handles on the real object, so that registering them allocates once.
    void ReserveHandles(size_t count) const;
    // Takes over other's attachment and leaves other empty: the real object's record of the
    // handle moves with it, so that a handle moved in memory costs the same whatever the object
    // holds. An unattached other is copied.
    void TakeOver(TBrelloquinObject& other);
    // The handles registered with the real object (each attached to it), in no order.
    const std::vector<TBrelloquinObject*>& GetRegisteredHandles() const { return GetTarget()->fHandles; }

    // Identity and structure.
    const TBrelloquinObject* GetTarget() const { return fTarget ? fTarget : this; }
    TBrelloquinObject* GetTarget() { return fTarget ? fTarget : this; }
    bool IsEmpty() const;
    bool IsAny() const;
    bool IsRealObject() const { return !fTarget && fDataGroup; }
    bool operator==(const TBrelloquinObject& other) const;
    bool operator!=(const TBrelloquinObject& other) const { return !(*this == other); }
    const TObjectId& GetId() const;
    int GetOrder() const;
    void SetOrder(int order);
    void SetId(const TObjectId& id);
    TObjectId& GetUnresolvedId() { return fUnresolvedId; }
    const TObjectId& GetUnresolvedId() const { return fUnresolvedId; }
    void GetParent(TBrelloquinObject& parent) const;
    // The real object that GetParent would attach a handle to, or null; makes no handle.
    const TBrelloquinObject* GetParentObject() const;
    int GetParentFieldId() const;
    void SetParent(const TBrelloquinObject& parent, int fieldId);
    // Records parent and field on the real object without touching any link.
    void RecordParent(const TBrelloquinObject& parent, int fieldId) const;
    TBrelloquin* GetDatabase() const { return fDatabase; }
    TDataGroup* GetDataGroup() const { return fDataGroup; }
    TTableClass* GetObjectClass() const;
    int GetFieldType(int fieldId) const;
    int GetLinkTableId(int fieldId) const;
    const wxString& GetName() const;
    bool SetName(const wxString& name) const;
    wxString GetDisplayName() const;
    void GetChildren(TObjectList& children) const;
    bool CanDelete(TObjectList& removed, TObjectList& blocking, int depth, bool& forbidden) const;
    bool CanDeleteWithMessage(wxString& message) const;
    bool Delete() const;
    bool Move(int direction) const;
    bool ChangeOrder(const TBrelloquinObject& other) const;

    // Data.
    void* GetValue(int fieldId, int type) const;
    bool SetValue(int fieldId, const void* value, int type, bool notify) const;
    void AllocateObsoleteBlock();
    void FreeObsoleteBlock();
    bool AddIncomingLink(const TBrelloquinObject& from, int fieldId, bool parentLink) const;
    void AddObserver(TFieldListener* listener, int eventKind) const;
    void RemoveObserver(TFieldListener* listener) const;
    int EstimateSize(bool shallow) const;
    int EstimateListSize(int fieldId) const;
    void CreateSaveGameObject(TBrelloquinObject& object, int tableId) const;
    void GetActiveObject(TBrelloquinObject& object, int tableId) const;

    // Typed getters.
    bool GetBool(int fieldId) const;
    int GetInt(int fieldId) const;
    float GetFloat(int fieldId) const;
    const wxString& GetString(int fieldId) const;
    const wxFileName& GetPath(int fieldId) const;
    const wxPoint& GetPoint(int fieldId) const;
    const wxRect& GetRect(int fieldId) const;
    const TSprite& GetSprite(int fieldId) const;
    int GetRects(int fieldId, TRectList& list) const;
    int GetSprites(int fieldId, TSpriteList& list) const;
    int GetPoints(int fieldId, TPointList& list) const;
    int GetStrings(int fieldId, TStringList& list) const;
    int GetInts(int fieldId, TIntList& list) const;
    int GetPaths(int fieldId, TPathList& list) const;
    int GetFloats(int fieldId, TFloatList& list) const;
    int GetListLength(int fieldId) const;

    // Typed setters.
    bool SetBool(int fieldId, bool value, bool notify) const;
    bool SetInt(int fieldId, int value, bool notify) const;
    bool SetFloat(int fieldId, float value, bool notify) const;
    bool SetString(int fieldId, const wxString& value, bool notify) const;
    bool SetPath(int fieldId, const wxFileName& value, bool notify) const;
    bool SetRects(int fieldId, const TRectList& value, bool notify) const;
    bool SetSprites(int fieldId, const TSpriteList& value, bool notify) const;
    bool SetPoints(int fieldId, const TPointList& value, bool notify) const;
    bool SetStrings(int fieldId, const TStringList& value, bool notify) const;
    bool SetInts(int fieldId, const TIntList& value, bool notify) const;
    bool SetPaths(int fieldId, const TPathList& value, bool notify) const;
    bool SetFloats(int fieldId, const TFloatList& value, bool notify) const;
    bool SetPoint(int fieldId, const wxPoint& value, bool notify) const;
    bool SetRect(int fieldId, const wxRect& value, bool notify) const;
    bool SetSprite(int fieldId, const TSprite& value, bool notify) const;

    // Links.
    const TBrelloquinObject& GetLink(int fieldId) const;
    void GetLinkHandle(TBrelloquinObject& handle, int fieldId) const;
    bool GetLinks(int fieldId, bool sortByOrder, TObjectList& objects) const;
    bool GetSortedLinks(int fieldId, TObjectList& objects) const;
    bool FindLinkedByName(const wxString& name, int fieldId, TBrelloquinObject& found) const;
    bool FindLinkedByNameNoCase(const wxString& name, int fieldId, TBrelloquinObject& found) const;
    int GetMaxOrder(int fieldId) const;
    bool HasLinkTo(int fieldId, const TBrelloquinObject& target) const;
    const TLinkList& GetIncomingLinks() const;
    bool SetLink(int fieldId, const TBrelloquinObject& target, bool notify) const;
    bool SetLinkOrClear(int fieldId, const TBrelloquinObject* target, bool notify) const;
    bool AddLink(int fieldId, const TBrelloquinObject* target, bool notify) const;
    bool ClearLink(int fieldId, bool notify) const;
    bool SetLinkAny(int fieldId, bool notify) const;
    bool RemoveLink(int fieldId, const TBrelloquinObject& target, bool notify) const;
    bool SetLinks(int fieldId, const TObjectList& objects, bool notify) const;

    // Copies every value of source (same table); keeps this object's name unless takeName.
    void CopyDataFrom(TCopyContext& context, const TBrelloquinObject& source, bool takeName) const;

    // Set when the process ends: releasing then does no bookkeeping.
    static void SetShuttingDown(bool shuttingDown);
    static bool IsShuttingDown();

private:
    TBrelloquinObject(int objectId, int order, int tableId, int databaseInstance, TBrelloquin* database);
    void DestroyDataGroup();
    void MarkDatabaseModified() const;
    // The link list of a field, or nullptr (after the warnings) when it is not a link list.
    TLinkList* FindLinkList(int fieldId) const;
    bool FindLinked(const wxString& name, int fieldId, bool ignoreCase, TBrelloquinObject& found) const;

    std::vector<TBrelloquinObject*> fHandles;
    TBrelloquinObject* fTarget = nullptr;
    TBrelloquinObject* fParent = nullptr;
    TDataGroup* fDataGroup = nullptr;
    int fParentFieldId = -1;
    TObjectId fId;
    TObjectId fUnresolvedId;
    int fAny = 0;
    TBrelloquin* fDatabase = nullptr;
    // A handle's place in its real object's list of handles; -1 while it is in none.
    int fHandleSlot = -1;
};
