#include "model/instance_files.h"

#include <limits>
#include <new>
#include <sstream>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "model/dv_model.h"
#include "render/engine_log.h"

namespace {

constexpr const char* instance_source = ".\\dvModel";
constexpr size_t instance_token_limit = 255;

// Passes over the text up to and including the mark; false when the text ends first.
bool instance_skip_past(std::istream& in, char mark)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), mark);
    return !in.eof() && !in.fail();
}

// The records of the file, as many as its count says and the text holds; false when the file
// does not exist. A count the records do not match is reported.
bool instance_read_records(const char* fileName, std::vector<instance_record>& records)
{
    VfsFile file(fileName);
    if (!file.isOpen())
        return false;
    const auto image = file.readAll();
    std::istringstream in(image ? std::string(reinterpret_cast<const char*>(image->data()), image->size()) : "");
    long long declared = 0;
    in >> declared;
    // A count that is no number, or too large for one, leaves the records to the text.
    in.clear();
    instance_record record;
    while (static_cast<long long>(records.size()) < declared && read_instance_record(in, record))
        records.push_back(record);
    if (static_cast<long long>(records.size()) != declared)
        engine_log.writeText("Bad instance count in ", fileName);
    return true;
}

// The placed clone of the record's model, or null (reported) when its file does not exist.
dvModel* instance_place(const instance_record& record)
{
    if (record.name.empty() || !fsmgr_exists(record.name)) {
        engine_log.writeText("Can't load instance ", record.name.c_str());
        return nullptr;
    }
    dvModel* const model = new (std::nothrow) dvModel(record.name.c_str(), nullptr, false);
    if (model == nullptr)
        alloc_failed(instance_source, __LINE__);
    model->setPosition(record.position);
    model->setRotation(record.rotation);
    return model;
}

}  // namespace

bool read_instance_record(std::istream& in, instance_record& record)
{
    std::string token;
    float values[6];
    if (!instance_skip_past(in, '{') || !(in >> token))
        return false;
    for (float& value : values) {
        if (!(in >> value))
            return false;
    }
    if (!instance_skip_past(in, '}'))
        return false;
    // A name longer than any model file name is no model's: the record places nothing.
    if (token.size() > instance_token_limit)
        token.clear();
    const size_t colon = token.find(':');
    record.name = token.substr(0, colon);
    record.extra = colon != std::string::npos ? token.substr(colon + 1) : "";
    record.rotation = dvVector(values[0], values[1], values[2]);
    record.position = dvVector(values[3], values[4], values[5]);
    return true;
}

dvModel** load_instance_file(const char* fileName, int& count)
{
    std::vector<instance_record> records;
    count = 0;
    if (!instance_read_records(fileName, records))
        return nullptr;
    dvModel** const models = new (std::nothrow) dvModel*[records.size()];
    if (models == nullptr)
        alloc_failed(instance_source, __LINE__);
    for (const instance_record& record : records)
        models[count++] = instance_place(record);
    return models;
}

std::string* load_instance_names(const char* fileName, int& count)
{
    std::vector<instance_record> records;
    count = 0;
    if (!instance_read_records(fileName, records))
        return nullptr;
    std::string* const names = new (std::nothrow) std::string[records.size()];
    if (names == nullptr)
        alloc_failed(instance_source, __LINE__);
    for (const instance_record& record : records)
        names[count++] = record.name;
    return names;
}

// TODO(stand-in): the object groups do not read their instance files through the placed trees
// yet; every file holds no instances for them.
std::vector<placed_instance> read_instance_file(const char* file_name)
{
    (void)file_name;
    return {};
}
