// Writes the seed bundles the bundle and pack targets start from (no bundle ships in assets/):
//   make_seeds FOLDER   ->  FOLDER/bundle/mixed, FOLDER/bundle/pack (also FOLDER/pack/pack)
// A small voice-over pack of two entries, and a bundle with one asset of each kind.
#include <cstdio>
#include <filesystem>

#include "audio/VoicePack.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Texture.h"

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
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, 0x20406080u + static_cast<unsigned>(x * 16 + y));
    mixed.addText("readme", "a text asset");
    mixed.addTexture("picture", picture);
    mixed.addImageFile("photo", picture.encodeJpg(80));
    mixed.addAudioClip("beep", *engine::AudioClip::tone("beep", 0.01f, 880, 8000));
    mixed.addPrefab("model", "card", R"({"children":[{"name":"a"}],"scale":[1,2,3]})");

    bool ok = pack.writeFile(out / "bundle" / "pack") && pack.writeFile(out / "pack" / "pack") &&
        mixed.writeFile(out / "bundle" / "mixed");
    if (!ok) std::fprintf(stderr, "make_seeds: cannot write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
