/*
 * Turns a processor-fault signal, or facts the program supplies itself, into two files laid out by
 * a CrashPlan prepared in advance: a text report and a binary dump of registers and stack words.
 * InstallCrashHandler copies the plan into g_plan, records the current thread's stack bounds and
 * routes the four signals to OnFault on a static alternate stack. OnFault reads the fault into a
 * Fault record, writes both files through the buffered Writer, then restores the default action
 * and raises the signal again. Every stack read is checked by Readable against the remembered
 * bounds.
 */
#include "platform/shell/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform::shell {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kReturnAddresses = 32;
constexpr size_t kStackWords = 3072;
constexpr size_t kAltStackSize = 64 * 1024;

// Read by OnFault on every fault; it points into the vector of copies kept inside
// InstallCrashHandler, so it stays valid once set.
std::atomic<const CrashPlan*> g_plan{nullptr};
uintptr_t g_stackLow = 0, g_stackHigh = 0;
alignas(16) char g_altStack[kAltStackSize];

// ---- signal-safe output ----

class Writer {
public:
    explicit Writer(int fd) : m_fd(fd) {}
    ~Writer() { Flush(); }
    void Put(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            // Flushes only when the buffer is full, so long texts go out in 1024-byte writes.
            if (m_used == sizeof m_buffer)
                Flush();
            m_buffer[m_used++] = text[i];
        }
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    void Bytes(const void* data, size_t length) { Put(static_cast<const char*>(data), length); }
    // Collects digits from the lowest end and prints them reversed. For example, 0x1a with
    // minDigits 8 collects 'a' and '1', pads six zeros and prints "0000001a". Sixteen digits is
    // the cap, enough for any 64-bit value.
    void Hex(uint64_t value, int minDigits = 8)
    {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value && n < 16);
        while (n < minDigits && n < 16)
            digits[n++] = '0';
        while (n)
            Put(&digits[--n], 1);
    }
    void Dec(uint64_t value, int width = 0)
    {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 20);
        // Pads to width, so Dec(4, 2) prints "04"; the date and time fields rely on this.
        while (n < width)
            digits[n++] = '0';
        while (n)
            Put(&digits[--n], 1);
    }
    void Flush()
    {
        size_t done = 0;
        // Loops over short writes. A failing write drops the rest of the buffer, since nothing in
        // a signal handler could report it.
        while (done < m_used) {
            ssize_t n = write(m_fd, m_buffer + done, m_used - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        m_used = 0;
    }

private:
    int m_fd;
    char m_buffer[1024];
    size_t m_used = 0;
};

struct Fault {
    int signal = 0;
    uint32_t code = 0;
    uint64_t address = 0;  // the instruction
    uint64_t target = 0;   // the address accessed
    bool write = false;
    uintptr_t sp = 0, fp = 0;
    const ucontext_t* context = nullptr;
};

// Reads a word of the stack; stack words between frames are out of bounds for the address
// checker of instrumented builds, yet exactly what a dump is made of.
__attribute__((no_sanitize("address"))) uintptr_t ReadWord(uintptr_t address)
{
    return *reinterpret_cast<const volatile uintptr_t*>(address);
}

bool Readable(uintptr_t address, size_t size)
{
    // The address must be word-aligned and lie inside the recorded stack, and the last check
    // rejects wrap-around. While no bounds are recorded, both bounds are 0, so no address passes.
    return address % sizeof(uintptr_t) == 0 && address >= g_stackLow && address + size <= g_stackHigh &&
           address + size > address;
}

bool IsStackOverflow(uint64_t target)
{
    constexpr uint64_t kNear = 64 * 1024;
    // True when the accessed address is within 64 KiB either side of the stack's low end. With
    // g_stackLow 0x7000000000 and target 0x6ffffffff8, both tests hold.
    return g_stackLow && target + kNear >= g_stackLow && target < g_stackLow + kNear;
}

Fault ReadFault(int signal, const siginfo_t* info, const void* context)
{
    Fault f;
    f.signal = signal;
    f.code = ExceptionCodeOf(signal, info ? info->si_code : 0);
    f.target = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    f.context = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    if (f.context) {
        const greg_t* r = f.context->uc_mcontext.gregs;
        f.address = static_cast<uint64_t>(r[REG_RIP]);
        f.sp = static_cast<uintptr_t>(r[REG_RSP]);
        f.fp = static_cast<uintptr_t>(r[REG_RBP]);
        // Away from x86-64 these stay 0 and write stays false.
        f.write = signal == SIGSEGV && (r[REG_ERR] & 2) != 0;  // page-fault error code: bit 1 is a write
    }
#endif
    // For SIGFPE and SIGILL the reported address is si_addr when it is nonzero, otherwise the
    // instruction pointer read above.
    if (signal != SIGSEGV && signal != SIGBUS)
        f.address = f.target ? f.target : f.address;
    // An overflowing stack turns an access violation into the stack-overflow code before the
    // description is chosen.
    if (signal == SIGSEGV && IsStackOverflow(f.target))
        f.code = exception_code::kStackOverflow;
    return f;
}

// The frame-pointer walk: a frame that cannot be read, or a saved frame pointer of 0, gives 0 and
// the walk stays there.
void WalkFrames(const Fault& f, uintptr_t (&addresses)[kReturnAddresses])
{
    // A walk from frame pointer 0 fails Readable on its first step, so all 32 entries are 0.
    uintptr_t frame = f.fp;
    for (uintptr_t& entry : addresses) {
        entry = 0;
        if (!Readable(frame, 2 * sizeof(uintptr_t)))
            continue;
        uintptr_t saved = ReadWord(frame);
        if (saved == 0)
            continue;
        // The return address sits one word above the saved frame pointer in each frame.
        entry = ReadWord(frame + sizeof(uintptr_t));
        frame = saved;
    }
}

const std::string* DescriptionOf(const CrashPlan& plan, uint32_t code)
{
    // With duplicate codes, the first template wins. The result is never null: unknownDescription
    // is the fallback.
    for (const auto& [c, text] : plan.descriptions)
        if (c == code)
            return &text;
    return &plan.unknownDescription;
}

void WriteDescription(Writer& out, const std::string& text, const Fault& f)
{
    struct Field {
        const char* name;
        int kind;
    };
    static const Field fields[] = {{"{code}", 0}, {"{address}", 1}, {"{access}", 2}, {"{target}", 3}};
    // Tries each placeholder at each position. Text matching none is copied one character at a
    // time, so a lone "{" or an unknown name passes through as written.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const Field& field : fields) {
            size_t length = std::strlen(field.name);
            if (text.compare(i, length, field.name) != 0)
                continue;
            switch (field.kind) {
            case 0: out.Hex(f.code); break;
            case 1: out.Hex(f.address); break;
            case 2: out.Put(f.write ? "write" : "read"); break;
            default: out.Hex(f.target); break;
            }
            i += length;
            replaced = true;
            break;
        }
        if (!replaced)
            out.Put(&text[i++], 1);
    }
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilDate(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    // The shift makes day 0 the start of a March-based year. Tracing days = 0: era 4, dayOfEra
    // 135080, yearOfEra 369, dayOfYear 306, mp 10, which gives day 1, month 1 and year 369 + 1600
    // + 1 = 1970.
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

void WriteLocalTime(Writer& out, int64_t offset)
{
    static const char* const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t seconds = static_cast<int64_t>(now.tv_sec) + offset;
    // Floors negative second counts so inDay stays in 0..86399.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t inDay = seconds - days * 86400;
    int64_t year;
    unsigned month, day;
    CivilDate(days, year, month, day);
    // The % can be negative for dates before 1970; adding 11 keeps the index in range. Days 0
    // gives 11 % 7 = 4, which is Thursday.
    out.Put(weekdays[((days % 7) + 11) % 7]);  // 1970-01-01 was a Thursday
    out.Put(", ");
    out.Put(months[month - 1]);
    out.Put(" ");
    out.Dec(day, 2);
    out.Put(", ");
    out.Dec(static_cast<uint64_t>(year));
    out.Put(" [");
    out.Dec(static_cast<uint64_t>(inDay / 3600), 2);
    out.Put(":");
    out.Dec(static_cast<uint64_t>(inDay / 60 % 60), 2);
    out.Put(":");
    out.Dec(static_cast<uint64_t>(inDay % 60), 2);
    out.Put("]");
}

void WriteStackTrace(Writer& out, const Fault& f)
{
    uintptr_t addresses[kReturnAddresses];
    WalkFrames(f, addresses);
    // Eight lines of four entries, each line ending in "\r\n".
    for (int line = 0; line < kReturnAddresses / 4; ++line) {
        out.Put(line == 0 ? "Stack Trace    : " : "               : ");
        for (int i = 0; i < 4; ++i) {
            if (i)
                out.Put("    ");
            out.Put("0x");
            out.Hex(addresses[line * 4 + i]);
        }
        out.Put("\r\n");
    }
}

void WriteReport(const CrashPlan& plan, const Fault& f)
{
    // An existing report is truncated. If open fails, no report is written, but OnFault still
    // attempts the dump.
    int fd = open(plan.reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    {
        Writer out(fd);
        for (const CrashPiece& piece : plan.pieces) {
            switch (piece.kind) {
            case CrashPiece::Kind::Text: out.Put(piece.text); break;
            // Looks up the template by f.code, which ReadFault may already have changed to the
            // stack-overflow code.
            case CrashPiece::Kind::Description: WriteDescription(out, *DescriptionOf(plan, f.code), f); break;
            case CrashPiece::Kind::LocalTime: WriteLocalTime(out, plan.localTimeOffsetSeconds); break;
            case CrashPiece::Kind::StackTrace: WriteStackTrace(out, f); break;
            }
        }
    }
    close(fd);
}

// The raw dump: a small header, the general registers and the stack words from the stack pointer
// up (at most 3072), all little-endian machine words.
void WriteDump(const CrashPlan& plan, const Fault& f)
{
    // An empty dump path in the plan means no dump is written.
    if (plan.dumpPath.empty())
        return;
    int fd = open(plan.dumpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_SYNC, 0644);
    if (fd < 0)
        return;
    {
        Writer out(fd);
        // The 8-byte tag is followed by five 64-bit header fields: signal, code, address, target
        // and stack pointer.
        out.Put("TROVDUMP", 8);
        uint64_t header[] = {static_cast<uint64_t>(f.signal), f.code, f.address, f.target, f.sp};
        out.Bytes(header, sizeof header);
#if defined(__x86_64__)
        // The register count comes before the registers, so a reader can tell when the context was
        // missing.
        uint64_t count = f.context ? NGREG : 0;
        out.Bytes(&count, sizeof count);
        if (f.context)
            out.Bytes(f.context->uc_mcontext.gregs, sizeof(greg_t) * NGREG);
#else
        uint64_t count = 0;
        out.Bytes(&count, sizeof count);
#endif
        uintptr_t end = f.sp;
        // Counts forward from the stack pointer until a word fails Readable or 3072 words are
        // reached. With 0x800 readable bytes above sp, words is 256.
        while (end < f.sp + kStackWords * sizeof(uintptr_t) && Readable(end, sizeof(uintptr_t)))
            end += sizeof(uintptr_t);
        uint64_t words = (end - f.sp) / sizeof(uintptr_t);
        out.Bytes(&words, sizeof words);
        for (uintptr_t at = f.sp; at < end; at += sizeof(uintptr_t)) {
            uintptr_t word = ReadWord(at);
            out.Bytes(&word, sizeof word);
        }
    }
    close(fd);
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    // errno is restored on return because open, write and close inside the handler may change it.
    int savedErrno = errno;
    if (const CrashPlan* plan = g_plan.load()) {
        Fault f = ReadFault(signal, info, context);
        WriteReport(*plan, f);
        WriteDump(*plan, f);
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    // The default action must be in place before raise, or raise would re-enter this handler.
    sigaction(signal, &defaultAction, nullptr);
    // A fault repeats on return and now ends the process; a signal sent by kill comes again.
    raise(signal);
    errno = savedErrno;
}

void RememberStackBounds()
{
    pthread_attr_t attributes;
    // Bounds are those of the calling thread. If the lookup fails, the previous bounds, possibly
    // none, stay in force.
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        g_stackLow = reinterpret_cast<uintptr_t>(low);
        g_stackHigh = g_stackLow + size;
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

uint32_t ExceptionCodeOf(int signal, int code)
{
    using namespace exception_code;
    switch (signal) {
    case SIGSEGV:
        return kAccessViolation;
    case SIGBUS:
        // Only an alignment error counts as misalignment; any other bus error maps to the in-page
        // code.
        return code == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return kIntDivideByZero;
        case FPE_INTOVF: return kIntOverflow;
        case FPE_FLTDIV: return kFltDivideByZero;
        case FPE_FLTOVF: return kFltOverflow;
        case FPE_FLTUND: return kFltUnderflow;
        case FPE_FLTRES: return kFltInexactResult;
        case FPE_FLTSUB: return kArrayBoundsExceeded;
        // Any floating-point code not listed, such as an invalid operation, falls here.
        default: return kFltInvalidOperation;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? kPrivInstruction : kIllegalInstruction;
    // SIGTRAP has a mapping although the handler is not installed for it.
    case SIGTRAP:
        return kBreakpoint;
    default:
        // Signals not listed give code 0.
        return 0;
    }
}

void WriteCrashFiles(const CrashPlan& plan, const CrashFacts& facts)
{
    Fault f;
    // The stack pointer is set to the frame pointer, so the dump's stack words start where the
    // walk starts.
    f.code = facts.code;
    f.address = facts.address;
    f.target = facts.target;
    f.write = facts.write;
    f.fp = facts.framePointer;
    f.sp = facts.framePointer;
    // Lets the walk and dump read the stack when no handler was installed in this process.
    if (!g_stackLow)
        RememberStackBounds();
    WriteReport(plan, f);
    WriteDump(plan, f);
}

bool InstallCrashHandler(const CrashPlan& plan)
{
    // Old plans are kept: a fault may be reading one while the new one goes in.
    static std::vector<std::unique_ptr<CrashPlan>> plans;
    // The plan is published before the handlers go in, so a fault right after installation already
    // finds it.
    plans.push_back(std::make_unique<CrashPlan>(plan));
    g_plan.store(plans.back().get());
    RememberStackBounds();
    stack_t alternate {};
    alternate.ss_sp = g_altStack;
    alternate.ss_size = sizeof g_altStack;
    // If the alternate stack cannot be set, no handler is installed, although the new plan is
    // already stored.
    if (sigaltstack(&alternate, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int signal : kSignals)
        ok = sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

void RemoveCrashHandler()
{
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    // g_plan and the alternate stack stay as they are; a later InstallCrashHandler installs the
    // handlers again.
    for (int signal : kSignals)
        sigaction(signal, &defaultAction, nullptr);
}

}  // namespace platform::shell
