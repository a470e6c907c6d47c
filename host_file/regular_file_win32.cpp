/*
 * Looks at and reads files through the Windows API. A look first refuses device names by their
 * spelling alone, then asks for the attributes without opening anything. A read opens the path,
 * checks through the handle that it reached a disk file within the cap, and passes ReadFile to
 * readWhole in bounded pieces. Both build their stamps the same way, so the stamp of a read can be
 * compared with that of a later look.
 */
#include "host_file/regular_file.h"

#include "host_file/whole_read.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace hostfile {

namespace {

/// Closes a handle when it goes out of scope.
struct Handle {
    // CreateFileW reports failure with this value and not with null, so the destructor tests for
    // it.
    HANDLE handle = INVALID_HANDLE_VALUE;   ///< the open file, INVALID_HANDLE_VALUE when none
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

bool startsWith(const std::wstring& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so callers need no length check first.
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

std::wstring upperCased(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

/// Whether the path reaches a device rather than a file: the device namespace
/// (\\.\ and \\?\ other than a drive or a share) and the reserved names such as
/// CON, NUL or COM1, which name a device in any folder and with any extension.
bool namesDevice(const std::wstring& path)
{
    // The prefixes and names below are in capitals, so matching the raised copy ignores case.
    const std::wstring upper = upperCased(path);
    if (startsWith(upper, L"\\\\.\\") || startsWith(upper, L"//./") || startsWith(upper, L"\\??\\"))
        return true;
    if (startsWith(upper, L"\\\\?\\")) {
        const std::wstring rest = upper.substr(4);
        // After the four-character prefix, \\?\C:\a.txt leaves C:\A.TXT, which counts as a drive,
        // and \\?\UNC\server\share passes as a share; other forms are refused.
        const bool drive = rest.size() >= 3 && rest[1] == L':' && (rest[2] == L'\\' || rest[2] == L'/');
        if (!drive && !startsWith(rest, L"UNC\\"))
            return true;
    }
    // The colon ends a folder part too, so the drive-relative C:con is seen as CON.
    const size_t slash = upper.find_last_of(L"\\/:");
    std::wstring base = slash == std::wstring::npos ? upper : upper.substr(slash + 1);
    // Cutting at the first dot and then dropping trailing spaces reduces "con .tar.gz" to CON; a
    // name without a dot is kept whole.
    base = base.substr(0, base.find(L'.'));
    while (!base.empty() && (base.back() == L' '))
        base.pop_back();
    static const wchar_t* const reserved[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* name : reserved) {
        if (base == name)
            return true;
    }
    // Exactly four characters are required, so COM1 is a device while COM10 and COMET are ordinary
    // names.
    const bool numbered = base.size() == 4 && (startsWith(base, L"COM") || startsWith(base, L"LPT")) &&
                          base[3] >= L'0' && base[3] <= L'9';
    return numbered;
}

FileStamp stampOf(DWORD sizeHigh, DWORD sizeLow, FILETIME written)
{
    FileStamp stamp;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined;
    // high 1 and low 0 give 4294967296 bytes.
    stamp.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
    stamp.modified = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return stamp;
}

FileProblem problemOfError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return FileProblem::Missing;
    // Errors such as a denied access or a sharing violation mean something may well be there, so
    // they are not reported as Missing.
    default:
        return FileProblem::Unreadable;
    }
}

} // namespace

FileLook lookAtFile(const NativePath& path, size_t largestBytes)
{
    FileLook look;
    if (path.empty()) {
        look.problem = FileProblem::Missing;
        return look;
    }
    if (namesDevice(path)) {
        look.problem = FileProblem::NotRegular;
        return look;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        look.problem = problemOfError(GetLastError());
        return look;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        look.problem = FileProblem::Folder;
        return look;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        look.problem = FileProblem::NotRegular;
        return look;
    }
    look.stamp = stampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
    look.problem = look.stamp.size > largestBytes ? FileProblem::TooLarge : FileProblem::None;
    return look;
}

FileRead readLookedAtFile(const NativePath& path, size_t largestBytes)
{
    FileRead result;
    // Sharing every access lets an editor save (even by renaming over the file) while we read.
    Handle file;
    file.handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) {
        result.problem = problemOfError(GetLastError());
        return result;
    }
    // The path may name something else by now: only a file on a disk is read.
    BY_HANDLE_FILE_INFORMATION info{};
    // The order matters: the attributes are tested last because info is filled only once
    // GetFileInformationByHandle has succeeded.
    if (GetFileType(file.handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.problem = FileProblem::NotRegular;
        return result;
    }
    // Taken from the handle before reading, so a save during the read that changes the size or
    // write time makes the next look differ.
    result.stamp = stampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime);
    if (result.stamp.size > largestBytes) {
        result.problem = FileProblem::TooLarge;
        return result;
    }
    result.problem = readWhole(result.stamp.size, largestBytes,
                               [&file](char* into, std::size_t room) -> long long {
                                   DWORD got = 0;
                                   // Asking for at most 1 MiB at a time keeps the narrowing to
                                   // DWORD from losing bits when room is a 64-bit size; readWhole
                                   // calls again for the rest.
                                   const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(room, 1 << 20));
                                   if (!ReadFile(file.handle, into, wanted, &got, nullptr))
                                       return -1;
                                   return got;
                               },
                               result.bytes);
    return result;
}

} // namespace hostfile
