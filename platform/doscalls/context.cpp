// The processor state of a signal as a context record, for x86-64 and arm64.
// x86-64: the named registers, the flags, cs and ss (segment group: gs and
// fs), and the 512-byte FXSAVE image of the floating-point registers.
// arm64: Ax..Dx, Si, Di are x0..x5, Bp is x29 (the frame pointer), Ip the pc,
// Sp the stack pointer, EFlags the processor state, and the floating-point
// group holds v0..v31; there are no segments.
#include <string.h>
#if defined(__aarch64__)
#include <asm/sigcontext.h>
#endif

#include "internal.h"

namespace tsr::dos {

#if defined(__x86_64__)

namespace {
// Registers in the order of the integer and control groups.
constexpr int kIntegerRegs[] = {REG_RDI, REG_RSI, REG_RAX, REG_RBX, REG_RCX, REG_RDX};
constexpr int kPageFaultWrite = 0x2, kPageFaultFetch = 0x10;
}  // namespace

void ReadContext(const ucontext_t& machine, CONTEXTRECORD& context) {
    const greg_t* regs = machine.uc_mcontext.gregs;
    context = CONTEXTRECORD{};
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS;
    ULONG_PTR* integer[] = {&context.ctx_RegDi, &context.ctx_RegSi, &context.ctx_RegAx,
                            &context.ctx_RegBx, &context.ctx_RegCx, &context.ctx_RegDx};
    for (size_t i = 0; i < 6; ++i) *integer[i] = static_cast<ULONG_PTR>(regs[kIntegerRegs[i]]);
    context.ctx_RegBp = static_cast<ULONG_PTR>(regs[REG_RBP]);
    context.ctx_RegIp = static_cast<ULONG_PTR>(regs[REG_RIP]);
    context.ctx_RegSp = static_cast<ULONG_PTR>(regs[REG_RSP]);
    context.ctx_EFlags = static_cast<ULONG>(regs[REG_EFL]);
    // cs, gs, fs and ss, 16 bits each from the low end.
    auto segments = static_cast<uint64_t>(regs[REG_CSGSFS]);
    context.ctx_SegCs = static_cast<ULONG>(segments & 0xFFFF);
    context.ctx_SegGs = static_cast<ULONG>((segments >> 16) & 0xFFFF);
    context.ctx_SegFs = static_cast<ULONG>((segments >> 32) & 0xFFFF);
    context.ctx_SegSs = static_cast<ULONG>((segments >> 48) & 0xFFFF);
    if (machine.uc_mcontext.fpregs) {
        static_assert(sizeof(*machine.uc_mcontext.fpregs) == sizeof context.ctx_FloatSave);
        memcpy(context.ctx_FloatSave, machine.uc_mcontext.fpregs, sizeof context.ctx_FloatSave);
        context.ContextFlags |= CONTEXT_FLOATING_POINT;
    }
}

void WriteContext(const CONTEXTRECORD& context, ucontext_t& machine) {
    greg_t* regs = machine.uc_mcontext.gregs;
    if (context.ContextFlags & CONTEXT_INTEGER) {
        const ULONG_PTR integer[] = {context.ctx_RegDi, context.ctx_RegSi, context.ctx_RegAx,
                                     context.ctx_RegBx, context.ctx_RegCx, context.ctx_RegDx};
        for (size_t i = 0; i < 6; ++i) regs[kIntegerRegs[i]] = static_cast<greg_t>(integer[i]);
    }
    if (context.ContextFlags & CONTEXT_CONTROL) {
        regs[REG_RBP] = static_cast<greg_t>(context.ctx_RegBp);
        regs[REG_RIP] = static_cast<greg_t>(context.ctx_RegIp);
        regs[REG_RSP] = static_cast<greg_t>(context.ctx_RegSp);
        regs[REG_EFL] = static_cast<greg_t>(context.ctx_EFlags);
    }
    if ((context.ContextFlags & CONTEXT_FLOATING_POINT) && machine.uc_mcontext.fpregs)
        memcpy(machine.uc_mcontext.fpregs, context.ctx_FloatSave, sizeof context.ctx_FloatSave);
}

void* FaultAddress(const ucontext_t& machine) {
    return reinterpret_cast<void*>(machine.uc_mcontext.gregs[REG_RIP]);
}

ULONG AccessKind(const ucontext_t& machine) {
    auto error = static_cast<uint64_t>(machine.uc_mcontext.gregs[REG_ERR]);
    if (error & kPageFaultFetch) return XCPT_EXECUTE_ACCESS;
    return error & kPageFaultWrite ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS;
}

#elif defined(__aarch64__)

namespace {

// The records the kernel appends to the machine context, each headed by a
// magic number and its size; null when there is none of that kind.
template <typename Record>
Record* FindRecord(const ucontext_t& machine, uint32_t magic) {
    auto* at = const_cast<unsigned char*>(machine.uc_mcontext.__reserved);
    auto* end = at + sizeof machine.uc_mcontext.__reserved;
    while (at + sizeof(_aarch64_ctx) <= end) {
        auto* head = reinterpret_cast<_aarch64_ctx*>(at);
        if (head->magic == 0 || head->size == 0) return nullptr;
        if (head->magic == magic) return reinterpret_cast<Record*>(at);
        at += head->size;
    }
    return nullptr;
}

constexpr uint64_t kEsrClassShift = 26, kEsrWrite = 1u << 6;
constexpr uint64_t kInstructionAbortLow = 0x20, kInstructionAbortSame = 0x21;

}  // namespace

void ReadContext(const ucontext_t& machine, CONTEXTRECORD& context) {
    const auto& m = machine.uc_mcontext;
    context = CONTEXTRECORD{};
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
    ULONG_PTR* integer[] = {&context.ctx_RegAx, &context.ctx_RegBx, &context.ctx_RegCx,
                            &context.ctx_RegDx, &context.ctx_RegSi, &context.ctx_RegDi};
    for (size_t i = 0; i < 6; ++i) *integer[i] = static_cast<ULONG_PTR>(m.regs[i]);
    context.ctx_RegBp = static_cast<ULONG_PTR>(m.regs[29]);
    context.ctx_RegIp = static_cast<ULONG_PTR>(m.pc);
    context.ctx_RegSp = static_cast<ULONG_PTR>(m.sp);
    context.ctx_EFlags = static_cast<ULONG>(m.pstate);
    if (auto* fp = FindRecord<fpsimd_context>(machine, FPSIMD_MAGIC)) {
        static_assert(sizeof fp->vregs == sizeof context.ctx_FloatSave);
        memcpy(context.ctx_FloatSave, fp->vregs, sizeof context.ctx_FloatSave);
        context.ContextFlags |= CONTEXT_FLOATING_POINT;
    }
}

void WriteContext(const CONTEXTRECORD& context, ucontext_t& machine) {
    auto& m = machine.uc_mcontext;
    if (context.ContextFlags & CONTEXT_INTEGER) {
        const ULONG_PTR integer[] = {context.ctx_RegAx, context.ctx_RegBx, context.ctx_RegCx,
                                     context.ctx_RegDx, context.ctx_RegSi, context.ctx_RegDi};
        for (size_t i = 0; i < 6; ++i) m.regs[i] = integer[i];
    }
    if (context.ContextFlags & CONTEXT_CONTROL) {
        m.regs[29] = context.ctx_RegBp;
        m.pc = context.ctx_RegIp;
        m.sp = context.ctx_RegSp;
        m.pstate = context.ctx_EFlags;
    }
    if (context.ContextFlags & CONTEXT_FLOATING_POINT)
        if (auto* fp = FindRecord<fpsimd_context>(machine, FPSIMD_MAGIC))
            memcpy(fp->vregs, context.ctx_FloatSave, sizeof context.ctx_FloatSave);
}

void* FaultAddress(const ucontext_t& machine) {
    return reinterpret_cast<void*>(machine.uc_mcontext.pc);
}

ULONG AccessKind(const ucontext_t& machine) {
    auto* esr = FindRecord<esr_context>(machine, ESR_MAGIC);
    if (!esr) return XCPT_UNKNOWN_ACCESS;
    uint64_t kind = esr->esr >> kEsrClassShift;
    if (kind == kInstructionAbortLow || kind == kInstructionAbortSame) return XCPT_EXECUTE_ACCESS;
    return esr->esr & kEsrWrite ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS;
}

#else
#error "exception contexts are written for x86-64 and arm64"
#endif

}  // namespace tsr::dos
