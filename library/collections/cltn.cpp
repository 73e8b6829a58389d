// The collection protocol: iterators, generic algorithms and locking.
#include <tessera/collections.h>

#include <new>

namespace {

bRWSemaphore::lockingMode modeFor(unsigned long on) {
    return on ? bRWSemaphore::writersFirst : bRWSemaphore::readersFirst;
}

// Calls fn with each element in iteration order, through a private
// iterator, until it answers non-null.
template <class Fn>
void* applyEach(bCltn& c, Fn fn) {
    bIterator it(&c);
    for (; void* e = c.getCurrent(&it); c.Next(&it))
        if (void* r = fn(e)) return r;
    return nullptr;
}

}  // namespace

// An iterator made without a collection stands on nothing and never moves.
bIterator::bIterator(bCltn* c) : collection(c) {
    if (c) c->First(this);
}

unsigned long bIterator::Request(unsigned long exclusive, long timeout) {
    return collection ? collection->Request(exclusive, timeout) : 0;
}

void bIterator::Release() {
    if (collection) collection->Release();
}

unsigned long bIterator::operator+=(unsigned long n) {
    for (; n; --n)
        if (!collection || !collection->Next(this)) return 0;
    return 1;
}

unsigned long bIterator::operator-=(unsigned long n) {
    for (; n; --n)
        if (!collection || !collection->Prev(this)) return 0;
    return 1;
}

bCltn::bCltn(bCltnCompare compareFn, unsigned long owns)
    : iterator(new bIterator(this)), flags(owns ? fOwnsElements : 0), compare(compareFn) {}

bCltn::bCltn(const bCltn& other) : iterator(new bIterator(this)), flags(0), compare(nullptr) {
    copySettings(other);
}

bCltn& bCltn::operator=(const bCltn& other) {
    if (this != &other) {
        Clear();
        copySettings(other);
    }
    return *this;
}

void bCltn::copySettings(const bCltn& other) {
    flags = other.flags & ~fOwnsElements;
    lock.reset(other.lock ? new (std::nothrow) bRWSemaphore(other.lock->Mode()) : nullptr);
    compare = other.compare;
}

bCltn::~bCltn() = default;

unsigned long bCltn::doInsert(const void*) { return 0; }

void* bCltn::doRemove(bIterator*) { return nullptr; }

void* bCltn::getSearch(const void*, bCltnCompare, bIterator*) { return nullptr; }

void bCltn::DeleteElement(void* e) { ::operator delete(e); }

unsigned long bCltn::First(bIterator*) { return 0; }

unsigned long bCltn::Last(bIterator*) { return 0; }

unsigned long bCltn::Next(bIterator*) { return 0; }

unsigned long bCltn::Prev(bIterator*) { return 0; }

unsigned long bCltn::Count() { return count; }

void* bCltn::Node(unsigned long i) {
    if (i >= count) return nullptr;
    bIterator it(this);
    it += i;
    return it.current;
}

unsigned long bCltn::Find(const void* p, bIterator* it) {
    it = iter(it);
    for (First(it); void* e = getCurrent(it); Next(it))
        if (it->current == p || e == p) return 1;
    return 0;
}

void* bCltn::Apply(void* (*fn)(void*)) {
    return fn ? applyEach(*this, [fn](void* e) { return fn(e); }) : nullptr;
}

void* bCltn::Apply(void* (*fn)(void*, void*), void* arg) {
    return fn ? applyEach(*this, [fn, arg](void* e) { return fn(e, arg); }) : nullptr;
}

void bCltn::UseLocking(unsigned long on) {
    if (lock)
        lock->SetMode(modeFor(on));
    else
        lock.reset(new (std::nothrow) bRWSemaphore(modeFor(on)));
}

unsigned long bCltn::Request(unsigned long exclusive, long timeout) {
    return lock ? lock->Request(exclusive, timeout) : 0;
}

void bCltn::Release() {
    if (lock) lock->Release();
}
