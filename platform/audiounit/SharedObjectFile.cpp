/*
 * Decides from the file's own bytes whether a path is a complete ELF shared object for the running
 * machine, returning a sentence naming the first fault or nothing. It opens the file through File,
 * which reads with pread on one descriptor and takes the length from fstat on that same
 * descriptor. It then checks the ident and header against compile-time native values for class,
 * byte order, type and machine. After that it checks that the program header table and each
 * segment's file bytes lie within the file, and does the same for the section headers when there
 * are any. Every range goes through inside and pastTheEnd, which avoid 64-bit overflow.
 */
#include "platform/audiounit/SharedObjectFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace au {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// The pointer width selects the ELF class: 8-byte pointers mean ELFCLASS64.
constexpr unsigned char nativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char nativeByteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The architecture this code was built for; 0 where we do not know it (the loader then says).
constexpr std::uint16_t nativeMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__s390x__)
    EM_S390;
#else
    // With 0, sharedObjectFault skips the machine comparison.
    0;
#endif

// Example: 1 gives "1 byte", 0 gives "0 bytes".
std::string bytes(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

// Whether [offset, offset + size) lies within a file of length bytes, without overflow.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t length)
{
    // offset is compared first, so length - offset cannot wrap. Example: offset 100, size 50,
    // length 120 gives 50 <= 20, which is false, so the range is outside.
    return offset <= length && size <= length - offset;
}

std::string pastTheEnd(const std::string& what, std::uint64_t offset, std::uint64_t size, std::uint64_t length)
{
    // The end saturates at UINT64_MAX instead of wrapping, so a huge range is never reported with
    // a small end.
    const std::uint64_t end = size > UINT64_MAX - offset ? UINT64_MAX : offset + size;
    return "it is " + bytes(length) + " long, but " + what + " at byte " + std::to_string(end);
}

std::string classText(unsigned char elfClass)
{
    // Any class byte other than the two known ones, including ELFCLASSNONE, gets the third text.
    return elfClass == ELFCLASS32 ? "32-bit code" : elfClass == ELFCLASS64 ? "64-bit code" : "code of no known width";
}

std::string typeText(std::uint16_t type)
{
    switch (type) {
    case ET_REL: return "a relocatable object";
    case ET_EXEC: return "an executable";
    case ET_CORE: return "a core dump";
    // Called only for types other than ET_DYN, so the shared-object type needs no text.
    default: return "an ELF file of type " + std::to_string(type);
    }
}

// Owns one descriptor and closes it on destruction; copying is deleted so it is closed only once.
// A failed open leaves -1, which isOpen reports and the destructor skips.
class File {
public:
    // Not blocking: a named pipe put in the file's place must not hang its opening.
    explicit File(const std::filesystem::path& path)
        : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~File()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    std::uint64_t length() const
    {
        struct stat status {};
        // A failed fstat reads as length 0, which the callers' later checks then reject as too
        // short.
        return fstat(descriptor_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    }
    /// Whether all size bytes at offset were read.
    bool read(void* into, std::size_t size, std::uint64_t offset) const
    {
        auto* target = static_cast<char*>(into);
        while (size > 0) {
            // pread uses no file position, so reads at different offsets do not disturb one
            // another; the loop keeps going after short reads.
            const ssize_t got = pread(descriptor_, target, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            // A return of 0 means the file ended before size bytes; any error other than EINTR
            // also fails.
            if (got <= 0)
                return false;
            target += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int descriptor_;
};

template <typename Entry>
std::optional<std::vector<Entry>> readTable(const File& file, std::uint64_t offset, std::size_t count)
{
    std::vector<Entry> entries(count);
    // Callers bound count beforehand: program headers by their 16-bit count, and sections by how
    // many fit in the file. That keeps the allocation and byte count within the file's size.
    if (!file.read(entries.data(), count * sizeof(Entry), offset))
        return std::nullopt;
    return entries;
}

} // namespace

std::optional<std::string> sharedObjectFault(const std::filesystem::path& path)
{
    const File file(path);
    if (!file.isOpen())
        return std::string("it cannot be opened: ") + std::strerror(errno);
    const std::uint64_t length = file.length();

    unsigned char ident[EI_NIDENT]{};
    // At most the file's length is read, so a file shorter than the ident still fails with "not an
    // ELF file" instead of a read error.
    const bool identRead = file.read(ident, std::min<std::uint64_t>(length, EI_NIDENT), 0);
    if (!identRead || length < SELFMAG || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::string("it is not an ELF file");
    Header header{};
    // The header is read whole only once the file is known to be long enough to hold it.
    if (length < sizeof header || !file.read(&header, sizeof header, 0))
        return "it is " + bytes(length) + " long, less than an ELF header";
    if (header.e_ident[EI_CLASS] != nativeClass)
        return "it holds " + classText(header.e_ident[EI_CLASS]) + ", this machine runs " + classText(nativeClass);
    if (header.e_ident[EI_DATA] != nativeByteOrder)
        return std::string("its byte order is not this machine's");
    // Only ET_DYN passes; executables, relocatable objects and core dumps are refused even when
    // well formed.
    if (header.e_type != ET_DYN)
        return "it is " + typeText(header.e_type) + ", not a shared object";
    if (nativeMachine != 0 && header.e_machine != nativeMachine)
        return "it is built for ELF machine " + std::to_string(header.e_machine) + ", this machine is "
               + std::to_string(nativeMachine);

    // The entry size must equal the native struct's size, so the table can be read directly as an
    // array of ProgramHeader.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
        return std::string("it has no program headers a loader can read");
    // e_phnum is 16 bits, so this product cannot overflow.
    const std::uint64_t programSize = std::uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    if (!inside(header.e_phoff, programSize, length))
        return pastTheEnd("its program headers end", header.e_phoff, programSize, length);
    const auto segments = readTable<ProgramHeader>(file, header.e_phoff, header.e_phnum);
    if (!segments)
        return std::string("its program headers cannot be read");
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const ProgramHeader& segment = (*segments)[i];
        // Only p_filesz is checked: memory past it up to p_memsz is zero-filled by the loader, not
        // read from the file.
        if (!inside(segment.p_offset, segment.p_filesz, length))
            return pastTheEnd("its segment " + std::to_string(i) + " ends", segment.p_offset, segment.p_filesz, length);
    }

    // Sections: nothing the loader maps, but a file cut short loses them first.
    if (header.e_shoff == 0)
        return std::nullopt;
    // Same rule as for program headers: entries are read as native SectionHeader structs.
    if (header.e_shentsize != sizeof(SectionHeader))
        return std::string("its section headers are malformed");
    std::uint64_t sectionCount = header.e_shnum;
    if (sectionCount == 0) { // more than 0xff00 sections: the count is in section 0
        SectionHeader first{};
        // The table size is not known yet, so the one header that holds the count gets its own
        // bounds check.
        if (!inside(header.e_shoff, sizeof first, length))
            return pastTheEnd("its section headers end", header.e_shoff, sizeof first, length);
        if (!file.read(&first, sizeof first, header.e_shoff))
            return std::string("its section headers cannot be read");
        sectionCount = first.sh_size;
    }
    const std::uint64_t sectionTableSize =
        sectionCount > UINT64_MAX / sizeof(SectionHeader) ? UINT64_MAX : sectionCount * sizeof(SectionHeader);
    // The first test caps the count at how many headers fit in the file before it sizes any
    // allocation. Example: a 1000-byte file with 64-byte headers admits at most 15.
    if (sectionCount > length / sizeof(SectionHeader) || !inside(header.e_shoff, sectionTableSize, length))
        return pastTheEnd("its section headers end", header.e_shoff, sectionTableSize, length);
    const auto sections = readTable<SectionHeader>(file, header.e_shoff, std::size_t(sectionCount));
    if (!sections)
        return std::string("its section headers cannot be read");
    for (std::size_t i = 0; i < sections->size(); ++i) {
        const SectionHeader& section = (*sections)[i];
        // SHT_NOBITS sections occupy no file bytes and SHT_NULL entries are placeholders, so their
        // ranges are not checked.
        if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL
            && !inside(section.sh_offset, section.sh_size, length))
            return pastTheEnd("its section " + std::to_string(i) + " ends", section.sh_offset, section.sh_size, length);
    }
    return std::nullopt;
}

} // namespace au
