// Message keys and the dispatch table.
#include <tessera/window.h>

#include <new>

namespace {

int compareKeys(const void* a, const void* b) {
    return MsgDesc::CompareMsgKeys(static_cast<const MsgDesc*>(a), static_cast<const MsgDesc*>(b));
}

}  // namespace

int MsgDesc::CompareMsgKeys(const MsgDesc* a, const MsgDesc* b) {
    int32_t d = static_cast<int32_t>(a->message - b->message);
    if (d != 0) return d;
    if (b->subId == 0) return 0;
    return static_cast<int>(a->subId) - static_cast<int>(b->subId);
}

wDispatchTable::wDispatchTable() : tMap<MsgDesc, DispatchVector>(compareKeys, 1, 1, 0) {}

unsigned long wDispatchTable::Enable(bEventListener* listener, wMsgHandler handler,
                                     unsigned long msg, unsigned short id) {
    auto* entry = new (std::nothrow) DispatchVector(listener, handler, msg, id);
    if (!entry) return 0;
    if (TreeInsertAssoc(&entry->key, entry)) return 1;
    delete entry;
    return 0;
}

DispatchVector* wDispatchTable::find(unsigned long msg, unsigned short id) {
    MsgDesc key(msg, id);
    return static_cast<DispatchVector*>(getSearch(&key, nullptr));
}

// The search for (msg, id) stops on the first equal node of its path, which
// can pass by the wild card of msg when specific entries of msg sit above it;
// the wild card then answers in a search of its own.
DispatchVector* wDispatchTable::Lookup(unsigned long msg, unsigned short id) {
    DispatchVector* v = find(msg, id);
    return v || id == 0 ? v : find(msg, 0);
}

unsigned long wDispatchTable::Disable(unsigned long msg, unsigned short id) {
    if (!find(msg, id)) return 0;
    delete static_cast<DispatchVector*>(TreeRemoveAssoc(nullptr, nullptr));
    return 1;
}
