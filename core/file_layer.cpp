#include "core/file_layer.h"

// TODO(stand-in): the search path and the name index are not built yet; every open fails.

bool fsmgr_init()
{
    return false;
}

void fsmgr_shutdown()
{
}

bool fsmgr_exists(std::string_view name)
{
    return false;
}

const char* fsmgr_find_first(std::string_view pattern)
{
    return nullptr;
}

const char* fsmgr_find_next()
{
    return nullptr;
}

int wildcard_match(std::string_view pattern, std::string_view name)
{
    return pattern == name ? 0 : 1;
}

VfsFile::VfsFile(std::string_view name)
{
}

VfsFile::~VfsFile() = default;

std::int64_t VfsFile::length() const
{
    return -1;
}

bool VfsFile::read(void* destination, std::size_t count, std::int64_t offset)
{
    return false;
}

std::optional<std::span<const std::uint8_t>> VfsFile::readAll()
{
    return std::nullopt;
}
