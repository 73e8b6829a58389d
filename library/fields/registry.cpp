// The application object's field type registry: a list of dtInfo entries,
// one per type id, in registration order.
#include <tessera/app.h>
#include <tessera/fields.h>

#include <memory>
#include <new>

namespace {

dtInfo* findEntry(bDList* registry, unsigned short id) {
    bIterator it(registry);
    for (unsigned long more = registry->First(&it); more; more = registry->Next(&it)) {
        auto* entry = static_cast<dtInfo*>(registry->getCurrent(&it));
        if (entry->type->TypeId() == id) return entry;
    }
    return nullptr;
}

template <class T>
fDataType* make() {
    return new (std::nothrow) T;
}

// The library's own types, in the order they are registered.
constexpr fDataType* (*kLibraryTypes[])() = {
    make<fString>, make<fDate>,   make<fTime>,  make<fShort>,     make<fUShort>, make<fLong>,
    make<fULong>,  make<fDouble>, make<fMoney>, make<fCharArray>, make<fChar>,   make<fBool>,
};

}  // namespace

// A registry that exists already is kept: the objects it handed out stay valid.
void bApp::InitFieldTypes() {
    if (fieldTypes) return;
    fieldTypes.reset(new (std::nothrow) tDList<dtInfo>(bCltn::fOwnsElements));
    if (!fieldTypes) return;
    bModule* library = ResourceModule();
    for (auto* makeType : kLibraryTypes) {
        std::unique_ptr<fDataType> type(makeType());
        if (AddFieldDataType(type.get(), library)) type.release();
    }
}

unsigned long bApp::AddFieldDataType(fDataType* type, bModule* module) {
    InitFieldTypes();
    if (!type || !fieldTypes || findEntry(fieldTypes.get(), type->TypeId())) return 0;
    auto* entry = new (std::nothrow) dtInfo(module ? module : GetCurrentModule(), type);
    if (!entry) return 0;
    if (fieldTypes->doInsert(entry)) return 1;
    entry->type = nullptr;  // the caller keeps a type that was not registered
    delete entry;
    return 0;
}

fDataType* bApp::GetFieldDataType(unsigned short id) {
    InitFieldTypes();
    dtInfo* entry = fieldTypes ? findEntry(fieldTypes.get(), id) : nullptr;
    return entry ? entry->type : nullptr;
}

bModule* bApp::GetFieldModule(unsigned short id) {
    InitFieldTypes();
    dtInfo* entry = fieldTypes ? findEntry(fieldTypes.get(), id) : nullptr;
    return entry ? entry->module : nullptr;
}
