// Makes the logo bitmap from its text map and puts it at the end of a program
// file, where the game reads it back (docs/logo.md).
//
//   logotool bmp <map.txt> <logo.bmp>        the bitmap of a text map
//   logotool append <logo.bmp> <program>     appends the bitmap to a linked program
//   logotool wasm-append <logo.bmp> <module>  appends it to a WebAssembly module as
//                                            its last (custom) section, so that the
//                                            module stays valid and ends with it
//   logotool ensure <logo.bmp> <program>     appends it unless the program ends with it
//                                            already (after an install that stripped it)
//   logotool program <logo.bmp> <out> <n>    a stand-in program file for tests:
//                                            n filler bytes, then the bitmap

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "logotool/logo_map.hpp"

namespace {

bool ReadFile(const char* path, std::vector<char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteBytes(std::ofstream& out, const char* data, std::size_t size) {
  out.write(data, static_cast<std::streamsize>(size));
  out.flush();
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "logotool: %s\n", message.c_str());
  return 1;
}

// A bitmap that the game can use: the right size and a bitmap signature.
bool ReadLogo(const char* path, std::vector<char>& logo, std::string& error) {
  if (!ReadFile(path, logo)) {
    error = std::string("cannot read ") + path;
    return false;
  }
  if (logo.size() != logotool::kFileSize || logo[0] != 'B' || logo[1] != 'M') {
    error = std::string(path) + " is not the " + std::to_string(logotool::kFileSize) +
            "-byte logo bitmap";
    return false;
  }
  return true;
}

int MakeBmp(const char* map_path, const char* bmp_path) {
  std::vector<char> text;
  if (!ReadFile(map_path, text)) return Fail(std::string("cannot read ") + map_path);
  logotool::Pixels pixels{};
  std::string error;
  if (!logotool::ParseMap(std::string_view(text.data(), text.size()), pixels, error))
    return Fail(std::string(map_path) + ": " + error);
  const std::vector<std::uint8_t> bmp = logotool::EncodeBmp(pixels);
  std::ofstream out(bmp_path, std::ios::binary | std::ios::trunc);
  if (!out || !WriteBytes(out, reinterpret_cast<const char*>(bmp.data()), bmp.size()))
    return Fail(std::string("cannot write ") + bmp_path);
  return 0;
}

int Append(const char* bmp_path, const char* program_path) {
  std::vector<char> logo;
  std::string error;
  if (!ReadLogo(bmp_path, logo, error)) return Fail(error);
  std::ofstream out(program_path, std::ios::binary | std::ios::app);
  if (!out || !WriteBytes(out, logo.data(), logo.size()))
    return Fail(std::string("cannot append to ") + program_path);
  return 0;
}

void AppendLeb128(std::vector<char>& out, std::size_t value) {
  do {
    auto byte = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (value != 0);
}

int WasmAppend(const char* bmp_path, const char* module_path) {
  std::vector<char> logo;
  std::string error;
  if (!ReadLogo(bmp_path, logo, error)) return Fail(error);
  std::vector<char> module;
  if (!ReadFile(module_path, module)) return Fail(std::string("cannot read ") + module_path);
  static constexpr char kMagic[] = {'\0', 'a', 's', 'm'};
  if (module.size() < 8 || !std::equal(kMagic, kMagic + 4, module.begin()))
    return Fail(std::string(module_path) + " is not a WebAssembly module");
  // A custom section (id 0): its name, then the bitmap as the whole payload.
  static constexpr std::string_view kName = "palominka.logo";
  std::vector<char> contents;
  AppendLeb128(contents, kName.size());
  contents.insert(contents.end(), kName.begin(), kName.end());
  contents.insert(contents.end(), logo.begin(), logo.end());
  std::vector<char> section{'\0'};
  AppendLeb128(section, contents.size());
  section.insert(section.end(), contents.begin(), contents.end());
  std::ofstream out(module_path, std::ios::binary | std::ios::app);
  if (!out || !WriteBytes(out, section.data(), section.size()))
    return Fail(std::string("cannot append to ") + module_path);
  return 0;
}

int Ensure(const char* bmp_path, const char* program_path) {
  std::vector<char> logo, program;
  std::string error;
  if (!ReadLogo(bmp_path, logo, error)) return Fail(error);
  if (!ReadFile(program_path, program)) return Fail(std::string("cannot read ") + program_path);
  const bool ends_with_logo = program.size() >= logo.size() &&
                              std::equal(logo.begin(), logo.end(),
                                         program.end() - static_cast<std::ptrdiff_t>(logo.size()));
  return ends_with_logo ? 0 : Append(bmp_path, program_path);
}

int StandInProgram(const char* bmp_path, const char* out_path, const char* filler_text) {
  std::vector<char> logo;
  std::string error;
  if (!ReadLogo(bmp_path, logo, error)) return Fail(error);
  char* end = nullptr;
  const unsigned long filler = std::strtoul(filler_text, &end, 10);
  if (end == filler_text || *end != '\0') return Fail(std::string("not a count: ") + filler_text);
  // Starts like a DOS program; the rest is a repeating byte pattern.
  std::vector<char> bytes(filler);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + 1);
  if (bytes.size() >= 2) {
    bytes[0] = 'M';
    bytes[1] = 'Z';
  }
  bytes.insert(bytes.end(), logo.begin(), logo.end());
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  if (!out || !WriteBytes(out, bytes.data(), bytes.size()))
    return Fail(std::string("cannot write ") + out_path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "bmp" && argc == 4) return MakeBmp(argv[2], argv[3]);
  if (command == "append" && argc == 4) return Append(argv[2], argv[3]);
  if (command == "wasm-append" && argc == 4) return WasmAppend(argv[2], argv[3]);
  if (command == "ensure" && argc == 4) return Ensure(argv[2], argv[3]);
  if (command == "program" && argc == 5) return StandInProgram(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: logotool bmp <map.txt> <logo.bmp>\n"
               "       logotool append <logo.bmp> <program>\n"
               "       logotool wasm-append <logo.bmp> <module.wasm>\n"
               "       logotool ensure <logo.bmp> <program>\n"
               "       logotool program <logo.bmp> <out> <filler bytes>\n");
  return 2;
}
