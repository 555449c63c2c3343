// Opening and closing files, and their sizes (POSIX descriptors behind handles).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/kernel_api.h"
#include "platform/kernel/kernel_objects.h"

namespace {

bool DirectoryExists(const std::string& path) {
    struct stat info;
    // A failed stat counts the same as a missing folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The Windows error number of a failed open of `path`.
DWORD OpenError(int error, const std::string& path) {
    // For a missing file, the parent of "a/b/c.txt" is "a/b", of "/x" is "/", and of "x" is ".".
    // If the parent exists, the file is reported missing. Otherwise the path is reported missing.
    switch (error) {
        case ENOENT: {
            // Windows tells a missing file from a missing folder on the way to it.
            const size_t slash = path.find_last_of('/');
            const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
            return DirectoryExists(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ETXTBSY:
        case EBUSY:
            return ERROR_SHARING_VIOLATION;
        default:  // EACCES, EPERM, EROFS, EISDIR and the rest
            return ERROR_ACCESS_DENIED;
    }
}

// Maps a creation disposition to open flags. Any other value gives -1, which CreateFileA rejects
// as an invalid parameter.
int CreationFlags(DWORD creation) {
    switch (creation) {
        case CREATE_NEW: return O_CREAT | O_EXCL;
        case CREATE_ALWAYS: return O_CREAT | O_TRUNC;
        case OPEN_EXISTING: return 0;
        case OPEN_ALWAYS: return O_CREAT;
        default: return -1;
    }
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                   HANDLE) {
    // The share mode, flags, security attributes and template handle are ignored.
    const int creationFlags = CreationFlags(creation);
    if (!fileName || creationFlags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path(fileName);
    // Backslashes become slashes before the path reaches POSIX calls.
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    const bool read = (access & GENERIC_READ) != 0, write = (access & GENERIC_WRITE) != 0;
    // Asking for neither read nor write opens the file read-only.
    const int mode = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    struct stat before;
    // Whether the file existed is recorded before open, because a creating open would hide it.
    // This decides ERROR_ALREADY_EXISTS below.
    const bool existed = ::stat(path.c_str(), &before) == 0;

    // New files get mode 0666 as filtered by the process umask. O_CLOEXEC keeps the descriptor out
    // of child programs.
    const int fd = ::open(path.c_str(), mode | creationFlags | O_CLOEXEC, 0666);
    if (fd < 0) {
        SetLastError(OpenError(errno, path));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    // A folder can be opened read-only on POSIX, so it is refused only after opening, by checking
    // the descriptor.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {  // folders are not files
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const bool reportsExisting = (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) && existed;
    // The last error is set even on success, as callers of CREATE_ALWAYS and OPEN_ALWAYS read it
    // to learn whether the file was already there.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    // The read flag is stored because CreateFileMappingA refuses files opened without read access.
    return kernel_objects::Register({kernel_objects::Kind::File, fd, read, 0});
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    kernel_objects::Object object;
    // Find has already set ERROR_INVALID_HANDLE.
    if (!kernel_objects::Find(file, kernel_objects::Kind::File, &object)) return INVALID_FILE_SIZE;
    struct stat info;
    if (::fstat(object.fd, &info) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_FILE_SIZE;
    }
    const uint64_t size = uint64_t(info.st_size);
    if (sizeHigh) *sizeHigh = DWORD(size >> 32);
    // A low part of 0xFFFFFFFF is only an error when the last error says so.
    if (DWORD(size) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
    return DWORD(size);
}

BOOL CloseHandle(HANDLE object) {
    // Files and mappings are closed alike, and each gives up its own descriptor.
    return kernel_objects::Close(object) ? TRUE : FALSE;
}
