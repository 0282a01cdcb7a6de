// Writes the seeds of the targets whose inputs do not ship in assets/:
//   make_seeds FOLDER   ->  FOLDER/bundle/mixed, FOLDER/bundle/pack (also FOLDER/pack/pack): a small
//                           voice-over pack of two entries, and a bundle with one asset of each kind;
//                           FOLDER/announce_cache, notif_answer, cryptograph, dataset_dat, gltf,
//                           signed_address and web_response: a few well-formed inputs of each.
#include <cstdio>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include "announcements/NotifData.h"
#include "audio/VoicePack.h"
#include "platform/ar/TargetDatabase.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "services/CryptographManager.h"

// Returns 2 for a wrong argument count, 1 when a write reports failure and 0 otherwise. Failures
// gather in `ok`, so one bad file does not stop the seeds after it; the folder calls take no error
// code and throw instead.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    fs::create_directories(out / "bundle");
    fs::create_directories(out / "pack");

    engine::BundleWriter pack("vo_korean_3rdgrade");
    pack.addAudioClip("Ant_title", *engine::AudioClip::tone("Ant_title", 0.02f, 440, 8000));
    pack.addAudioClip("Ant_desc", *engine::AudioClip::tone("Ant_desc", 0.03f, 330, 8000));
    pack.addAudioClip("Bear_title", *engine::AudioClip::tone("Bear_title", 0.02f, 550, 8000));
    pack.addPrefab("vo_korean_3rdgrade", faunix::voicePackTemplate,
                   R"({"VoData":[{"Name":"Ant","TitleName_AC":"Ant_title","Desc_AC":"Ant_desc"},)"
                   R"({"Name":"Bear","TitleName_AC":"Bear_title","Desc_AC":""}]})");

    engine::BundleWriter mixed("mixed");
    engine::Texture picture(4, 3, "picture");
    // Each pixel gets its own value: x * 16 + y is at most 3 * 16 + 2 = 50, so only the low byte
    // changes, from 0x80 up to 0xB2, with no carry into the others.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, 0x20406080u + static_cast<unsigned>(x * 16 + y));
    mixed.addText("readme", "a text asset");
    mixed.addTexture("picture", picture);
    mixed.addImageFile("photo", picture.encodeJpg(80));
    mixed.addAudioClip("beep", *engine::AudioClip::tone("beep", 0.01f, 880, 8000));
    mixed.addPrefab("model", "card", R"({"children":[{"name":"a"}],"scale":[1,2,3]})");

    // The chain stops at the first failure, so a failed pack also leaves mixed unwritten; `ok`
    // then stays false to the end while the seeds below are still tried.
    bool ok = pack.writeFile(out / "bundle" / "pack") && pack.writeFile(out / "pack" / "pack") &&
        mixed.writeFile(out / "bundle" / "mixed");

    auto seed = [&](const std::string& target, const std::string& name, std::string_view bytes) {
        fs::create_directories(out / target);
        // The write stands left of `&& ok` so that it runs even after an earlier failure; swapped,
        // one failure would skip every later seed.
        ok = engine::files::writeAtomic(out / target / name, bytes) && ok;
    };
    // The size goes along because binary seeds can hold zero bytes, at which a plain C string
    // would end.
    auto seedBytes = [&](const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
        seed(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };

    faunix::NotifResponseData cache;
    cache.code = 200;
    cache.messages = std::vector<std::string>{"OK"};
    faunix::NotifData first;
    first.id =
        "1700000000"
        "1800000000"
        "Zoo day";
    first.title = "Zoo day";
    first.started_at = "1700000000";
    first.expired_at = "1800000000";
    first.messages = std::vector<std::string>{"Come and see", ""};
    first.url = "https://faunix.example/zoo";
    first.imageName = "zoo.png";
    faunix::NotifData second = first;
    second.title = "New cards";
    second.first_spawn_at = "1700003600";
    second.alreadySpawned = true;
    cache.data = std::vector<faunix::NotifData>{first, second};
    seedBytes("announce_cache", "not.mb", engine::nrbf::write(cache));
    seedBytes("announce_cache", "empty.mb", engine::nrbf::write(faunix::NotifResponseData{}));

    // Both entries have the same start, end and title, hence one id, so merge drops the second.
    // pictureName gives zoo.png for the first address, with ?v=2 cut off, and nothing for the
    // second, whose last piece .hidden begins with a dot.
    seed("notif_answer", "answer.json",
         R"({"code":200,"success":true,"messages":["OK"],"data":[{"title":"Zoo day","started_at":"1700000000",)"
         R"("expired_at":"1800000000","messages":["Come and see","Bring a friend"],"button_text":"OK",)"
         R"("image":"https://faunix.example/pictures/zoo.png?v=2","url":"https://faunix.example/zoo"},)"
         R"({"title":"Zoo day","started_at":"1700000000","expired_at":"1800000000","image":"../.hidden"}]})");
    // A null `data` is not an array, so parseAnswer returns a record without a list and the target
    // stops before the merge.
    seed("notif_answer", "nothing.json", R"({"code":404,"success":false,"data":null})");

    faunix::CryptographManager cipher;
    seed("cryptograph", "lion", cipher.Encrypt("Lion"));
    seed("cryptograph", "text", cipher.Encrypt(R"({"score":12,"name":"éléphant 大象"})"));
    seed("cryptograph", "plain", "not base64 at all");

    engine::TargetModel target;
    target.name = "ant";
    target.width = 8;
    target.height = 8;
    target.printedWidthTenthMm = 600;
    target.signature = 0x0123456789ABCDEFull;
    // 64 is width times height, one byte a pixel. The ramp below ends at 63 * 4 = 252, so it fits
    // a byte without wrapping.
    target.picture.assign(64, 0);
    for (std::size_t i = 0; i < target.picture.size(); ++i) target.picture[i] = static_cast<std::uint8_t>(i * 4);
    for (int f = 0; f < 8; ++f) {
        engine::TargetModel::Feature feature;
        feature.x = static_cast<float>(f);
        feature.y = static_cast<float>(7 - f);
        // Descriptors start at f * 31, so 0, 31, 62 up to 217, which keeps the eight apart; the
        // cast to a byte wraps sums above 255.
        for (std::size_t k = 0; k < feature.descriptor.size(); ++k)
            feature.descriptor[k] = static_cast<std::uint8_t>(static_cast<std::size_t>(f) * 31 + k);
        target.features.push_back(feature);
    }
    std::vector<std::uint8_t> dat{1};  // mode: the checksum is put right
    const std::vector<std::uint8_t> written = engine::targetdb::write(std::vector<engine::TargetModel>{target});
    dat.insert(dat.end(), written.begin(), written.end());
    seedBytes("dataset_dat", "one-target-fixed", dat);
    dat[0] = 0;  // as it is
    seedBytes("dataset_dat", "one-target", dat);

    // One triangle in a glTF binary file, and the same kept as a rig by a clip.
    auto glb = [](std::string json, const std::vector<float>& floats) {
        // The loops below pad both parts to a multiple of four, the JSON with spaces, which a
        // parser ignores, and the binary part with zeros. The lengths written later must be taken
        // after that.
        std::string bin(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
        while (json.size() % 4) json += ' ';
        while (bin.size() % 4) bin += '\0';
        std::string file = "glTF";
        // Appends the number in the machine's own byte order; the format is little-endian, so the
        // tool has to run on a little-endian machine.
        auto u32 = [&file](std::uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
        u32(2);
        // Whole file length: 12 bytes of file header, then 8 bytes of chunk header before each
        // padded chunk. With the 52 binary bytes used here that is 80 plus the JSON length.
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);
        file += json;
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        file += bin;
        return file;
    };
    // A piece of JSON without outer braces, joined into both files below. Its three views must
    // cover the float list exactly: 36 bytes at 0, 4 at 36 and 12 at 40 make the buffer's 52.
    const std::string common =
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],)"
        R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1]}}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
        R"({"bufferView":1,"componentType":5126,"count":1,"type":"SCALAR"},)"
        R"({"bufferView":2,"componentType":5126,"count":1,"type":"VEC3"}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":4},)"
        R"({"buffer":0,"byteOffset":40,"byteLength":12}],"buffers":[{"byteLength":52}])";
    // Thirteen floats, 52 bytes: three corners of three, then one key time 0, then one translation
    // 0,0,0. triangle.glb carries the last four too but has no animation that reads them.
    const std::vector<float> floats{-1, -1, 0, 0, 1, 0, 1, -1, 0, 0, 0, 0, 0};
    seed(
        "gltf", "triangle.glb",
        glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"children":[1]},{"mesh":0,"scale":[2,2,2]}],)" +
                common + "}",
            floats));
    seed("gltf", "animated.glb",
         glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"children":[1]},{"mesh":0}],)" + common +
                 R"(,"animations":[{"name":"a","samplers":[{"input":1,"output":2}],)"
                 R"("channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}]}]})",
             floats));

    seed(
        "signed_address", "answer.json",
        R"({"code":200,"success":true,"message":"OK","data":[{"url":"https://cdn.example/vo_korean_3rdgrade?Expires=1&Signature=x",)"
        R"("metadata":{"Key":"vo_korean_3rdgrade","LastModified":"Mon, 04 Jan 2027 10:00:00 GMT",)"
        R"("ETag":""900150983cd24fb0d6963f7d28e17f72"","Size":123456,"StorageClass":"STANDARD",)"
        R"("Owner":{"DisplayName":"faunix","ID":"0"}}}]})");
    seed("signed_address", "not-found.json", R"({"code":404,"success":false,"message":"File not found","data":[]})");

    seed("web_response", "ok",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"code\":200}");
    // Chunks of 5 and 6 bytes and the closing 0 chunk make the 11-byte body "hello world".
    seed("web_response", "chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
    seed("web_response", "not-found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    seed("web_response", "redirect", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
    // Promises 999999 bytes and delivers 5 before the connection closes; the promised length is
    // also above the target's cap of 4096.
    seed("web_response", "too-long", "HTTP/1.1 200 OK\r\nContent-Length: 999999\r\n\r\nshort");
    seed("web_response", "gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd");
    // No length is given, so only the close of the connection marks the end of the body.
    seed("web_response", "http10", "HTTP/1.0 200 OK\r\n\r\nbody until the end");
    if (!ok) std::fprintf(stderr, "make_seeds: cannot write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
