#include "model/instance_files.h"

#include <limits>
#include <new>
#include <set>
#include <sstream>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "model/dv_model.h"
#include "render/engine_log.h"

namespace {

constexpr const char* instance_source = ".\\dvModel";
constexpr size_t instance_token_limit = 255;
// Half a turn as a binary angle; the world's position keeps 99 hundredths of the model's height.
constexpr uint32_t instance_half_turn = 0x80000000u;
constexpr double instance_height_scale = 0.99;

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
    if (!file.isOpen()) {
        engine_log.writeText("Can't load instance ", fileName);
        return false;
    }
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

// The placed instances outlive the reading: their names are kept once each for the program's life.
const char* instance_kept_name(const std::string& name)
{
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

placed_instance instance_placed(const instance_record& record)
{
    placed_instance placed;
    frame3d_identity(placed.frame);
    dvModel* const model = instance_place(record);
    if (model == nullptr)
        return placed;
    placed.name = instance_kept_name(record.name);
    model_to_object_frame(*model, placed.frame);
    delete model;
    return placed;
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

std::vector<placed_instance> read_instance_file(const char* file_name)
{
    std::vector<instance_record> records;
    std::vector<placed_instance> placed;
    if (!instance_read_records(file_name, records))
        return placed;
    placed.reserve(records.size());
    for (const instance_record& record : records)
        placed.push_back(instance_placed(record));
    return placed;
}

void model_to_object_frame(const dvModel& model, frame3d& object_frame)
{
    const auto& l = model.localMatrix.m;
    const auto& n = model.nodeMatrix.m;
    double t[3];
    for (int j = 0; j < 3; ++j)
        t[j] = static_cast<double>(l[3][0] * n[0][j] + l[3][1] * n[1][j] + l[3][2] * n[2][j]);
    const float rows[3][3] = {{l[0][0], l[2][0], l[1][0]}, {l[0][2], l[2][2], l[1][2]}, {l[0][1], l[2][1], l[1][1]}};
    frame3d_identity(object_frame);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            object_frame.rotation[i][j] = rows[i][j];
    }
    frame3d_rotate_z(object_frame, instance_half_turn);
    object_frame.origin = vec3d{-t[2], t[0], instance_height_scale * t[1]};
}
