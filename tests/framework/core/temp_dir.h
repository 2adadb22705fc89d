// A fresh temporary directory for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

class TTempDir {
public:
    TTempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "fw_test_XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary directory");
        FPath = name;
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

private:
    std::string FPath;
};
