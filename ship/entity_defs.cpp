#include "ship/entity_defs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/data_error_log.h"

EntityDefs entity_defs;

namespace {

bool entity_names_equal(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Reads the file's blocks into the tree; a limit passed is noted (the first one names the
// failure) and the load then refuses the whole file.
class EntityReader {
public:
    std::vector<EntityCaste> castes(const char* text)
    {
        std::vector<EntityCaste> castes;
        for_each_block(text, "CASTE", [&](const char* block) {
            if (fits(castes.size(), EntityDefs::caste_limit, "castes"))
                castes.push_back(caste(block));
        });
        return castes;
    }

    const char* failure() const { return failure_; }

private:
    bool fits(std::size_t count, int limit, const char* what)
    {
        if (count < static_cast<std::size_t>(limit))
            return true;
        fail(what);
        return false;
    }

    void fail(const char* what)
    {
        if (failure_ == nullptr)
            failure_ = what;
    }

    // A token of at most token_limit characters; a longer one fails the file.
    std::string token(const char* position, int& consumed)
    {
        char buffer[EntityDefs::token_limit + 2];
        consumed = TextTokenizer::readToken(position, buffer);
        if (std::strlen(buffer) > EntityDefs::token_limit)
            fail("a token");
        return buffer;
    }

    // The single value of the keyword's block within the enclosing block; empty when there is none.
    std::string name(const char* enclosing, const char* keyword)
    {
        const char* const block = TextTokenizer::findBlock(enclosing, keyword);
        if (block == nullptr)
            return {};
        int consumed = 0;
        std::string value = token(block, consumed);
        if (value.size() > EntityDefs::name_limit)
            fail("a name");
        return value;
    }

    // The TYPE list: tokens until one comes out empty. A "}" written after a blank is read as a
    // separator, so such a list reads on into the text after it (the data files rely on writing
    // the closing brace right after the last name, or on TYPE being the last item of its block).
    std::vector<std::string> types(const char* enclosing)
    {
        std::vector<std::string> types;
        const char* p = TextTokenizer::findBlock(enclosing, "TYPE");
        if (p == nullptr)
            return types;
        for (;;) {
            int consumed = 0;
            std::string type = token(p, consumed);
            if (consumed == 0)
                return types;
            p += consumed;
            if (*p == '}' && (p[-1] == ' ' || p[-1] == '\t'))
                ++p;
            if (!fits(types.size(), EntityDefs::type_limit, "types"))
                return types;
            types.push_back(std::move(type));
        }
    }

    EntityRace race(const char* block)
    {
        EntityRace race{name(block, "RACE_NAME"), types(block)};
        if (race.name.empty())
            race.name = "Common";
        return race;
    }

    EntityCareer career(const char* block)
    {
        EntityCareer career{name(block, "NAME"), {}};
        for_each_block(block, "RACE", [&](const char* race_block) {
            if (fits(career.races.size() + 1, EntityDefs::race_limit, "race entries"))
                career.races.push_back(race(race_block));
        });
        // RACE_NAME is only searched at the career's own depth, so this entry is normally
        // "Common", with the TYPE list written directly in the career.
        career.races.push_back(race(block));
        return career;
    }

    EntityCaste caste(const char* block)
    {
        EntityCaste caste{name(block, "NAME"), {}};
        for_each_block(block, "CAREER", [&](const char* career_block) {
            if (fits(caste.careers.size(), EntityDefs::career_limit, "careers"))
                caste.careers.push_back(career(career_block));
        });
        return caste;
    }

    const char* failure_ = nullptr;
};

bool entity_lines_fit(const char* text)
{
    for (const char* line = text; *line != '\0';) {
        const std::size_t length = std::strcspn(line, "\r\n");
        if (length > EntityDefs::line_limit)
            return false;
        line += length;
        line += std::strspn(line, "\r\n");
    }
    return true;
}

}  // namespace

int EntityDefs::load(const char* path)
{
    castes_.clear();
    return load_block_file(path, "File ENTITY.INI authenticity verification failed", *this);
}

int EntityDefs::parse(const char* text)
{
    EntityReader reader;
    std::vector<EntityCaste> castes = reader.castes(text);
    const char* const failure = entity_lines_fit(text) ? reader.failure() : "a line";
    if (failure != nullptr) {
        log_fatal_error(std::string("entity.ini: too long or too many: ") + failure);
        return 2;
    }
    castes_ = std::move(castes);
    return 0;
}

const EntityCaste* EntityDefs::caste(int i) const
{
    return i >= 0 && i < count() ? &castes_[static_cast<std::size_t>(i)] : nullptr;
}

const EntityCaste* EntityDefs::findCaste(std::string_view name) const
{
    const auto found = std::ranges::find_if(
        castes_, [&](const EntityCaste& caste) { return entity_names_equal(caste.name, name); });
    return found != castes_.end() ? &*found : nullptr;
}

const EntityCareer* find_career(const EntityCaste& caste, std::string_view name)
{
    const auto found = std::ranges::find_if(
        caste.careers, [&](const EntityCareer& career) { return entity_names_equal(career.name, name); });
    return found != caste.careers.end() ? &*found : nullptr;
}

std::vector<std::string> career_types_for_race(const EntityCareer& career, std::string_view race)
{
    std::vector<std::string> types;
    for (const EntityRace& entry : career.races) {
        if (entity_names_equal(entry.name, race) || entity_names_equal(entry.name, "Common"))
            types.insert(types.end(), entry.types.begin(), entry.types.end());
    }
    return types;
}
