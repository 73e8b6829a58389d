// The application object: the running process with its named objects,
// facilities, country settings and resource modules.
#include <os2/doscalls.h>
#include <os2/pmwin.h>
#include <tessera/app.h>
#include <tessera/conditions.h>

#include <new>

#include "appstate.h"

namespace {

bApp* appPointer = nullptr;

}  // namespace

bApp* AppPointer(void) { return appPointer; }

bModule* GetResourceModule(void) { return appPointer ? appPointer->ResourceModule() : nullptr; }

bApp::bApp()
    : objects(new (std::nothrow) bMap(cmp_STRING, 0, 0, 0)),
      facilities(new (std::nothrow) tDList<bFacility>(0)),
      country(new (std::nothrow) bCountry(0, 0)) {
    appPointer = this;
    InitNLS();
}

// Nothing may reach an application object that is gone through AppPointer.
bApp::~bApp() {
    country.reset();
    objects.reset();
    facilities.reset();
    resourceModule.reset();
    fieldTypes.reset();
    if (appPointer == this) appPointer = nullptr;
}

// Every part is checked before use: any of them may have been short of memory.
void* bApp::GetObject(const char* name) {
    return name && objects ? objects->getSearch(name, nullptr) : nullptr;
}

unsigned long bApp::PutObject(const char* name, void* object) {
    return name && objects ? objects->TreeInsertAssoc(name, object) : 0;
}

// The entry is looked for by its node: its object may be null.
void* bApp::RemoveObject(const char* name) {
    if (!name || !objects) return nullptr;
    bIterator at(objects.get());
    objects->getSearch(name, &at);
    return objects->NodeOf(&at) ? objects->TreeRemoveAssoc(nullptr, &at) : nullptr;
}

unsigned long bApp::AddFacility(bFacility* facility) {
    return facilities ? facilities->InsertAtHead(facility) : 0;
}

bFacility* bApp::GetFacility(unsigned short id) {
    if (!facilities) return nullptr;
    bIterator it(facilities.get());
    for (unsigned long more = facilities->First(&it); more; more = facilities->Next(&it)) {
        auto* facility = static_cast<bFacility*>(facilities->getCurrent(&it));
        if (facility->FacilityId() == id) return facility;
    }
    return nullptr;
}

unsigned long bApp::SetCodePage(bCodePage codePage) {
    if (DosSetProcessCp(codePage) != NO_ERROR) return 0;
    country.reset(new (std::nothrow) bCountry(0, 0));
    InitNLS();
    return country != nullptr;
}

bModule* bApp::ResourceModule() {
    if (!resourceModule) resourceModule.reset(new (std::nothrow) bModule(LibraryModuleHandle()));
    return resourceModule.get();
}

bModule* bApp::SetResourceCurrent() {
    bModule* previous = GetCurrentModule();
    tsr::app::CurrentModule() = ResourceModule();
    return previous;
}

bModule* bApp::GetCurrentModule() {
    bModule*& current = tsr::app::CurrentModule();
    if (!current) current = &tsr::app::ExecutableModule();
    return current;
}

bModule* bApp::SetCurrentModule(bModule* module) { return tsr::app::CurrentModule() = module; }

void bApp::SetCurrentMsgFile(const char* fileName) { tsr::app::CurrentMsgFile() = fileName; }

bString bApp::GetCurrentMsgFile() { return tsr::app::CurrentMsgFile(); }

unsigned long bApp::Beep(unsigned long frequency, unsigned long duration) {
    return DosBeep(static_cast<ULONG>(frequency), static_cast<ULONG>(duration));
}

unsigned long bApp::Alarm(AlarmType type) { return WinAlarm(HWND_DESKTOP, type); }
