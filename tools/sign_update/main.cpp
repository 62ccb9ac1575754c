// The release tool that signs update archives with the maker's Ed25519 key.
//
//   sign_update generate-key KEY.pem      writes a new private key (readable by its owner only) and prints
//                                         its public key as 64 hexadecimal digits, the updater's build setting
//   sign_update public-key KEY.pem        prints the public key of a private key
//   sign_update sign KEY.pem update.zip   writes the signature beside the archive as update.zip.sig
//
// The private key never leaves the release machine; the signature file is published beside the archive.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

[[noreturn]] void fail(const std::string& text)
{
    std::cerr << "sign_update: " << text << '\n';
    std::exit(2);
}

Key readPrivateKey(const std::string& path)
{
    const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        fail("cannot read " + path);
    Key key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        fail(path + " holds no Ed25519 private key");
    return key;
}

void printPublicKey(EVP_PKEY* key)
{
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &size) != 1 || size != sizeof raw)
        fail("cannot read the public key");
    static const char digits[] = "0123456789abcdef";
    for (const unsigned char byte : raw)
        std::cout << digits[byte >> 4] << digits[byte & 0xf];
    std::cout << '\n';
}

void generateKey(const std::string& path)
{
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &generated) != 1)
        fail("cannot generate a key");
    const Key key(generated, &EVP_PKEY_free);
    const mode_t previous = umask(077);
    const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wbx"));
    umask(previous);
    if (!file)
        fail("cannot create " + path + " (it must not exist yet)");
    if (PEM_write_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("cannot write " + path);
    printPublicKey(key.get());
}

void sign(const std::string& keyPath, const std::string& archivePath)
{
    const Key key = readPrivateKey(keyPath);
    std::ifstream in(archivePath, std::ios::binary);
    if (!in)
        fail("cannot read " + archivePath);
    const std::vector<unsigned char> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &size, content.data(), content.size()) != 1)
        fail("cannot sign " + archivePath);
    std::ofstream out(archivePath + ".sig", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(signature), static_cast<std::streamsize>(size));
    if (!out.flush())
        fail("cannot write " + archivePath + ".sig");
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "generate-key")
        generateKey(args[1]);
    else if (args.size() == 2 && args[0] == "public-key")
        printPublicKey(readPrivateKey(args[1]).get());
    else if (args.size() == 3 && args[0] == "sign")
        sign(args[1], args[2]);
    else
        fail("usage: sign_update generate-key KEY.pem | public-key KEY.pem | sign KEY.pem ARCHIVE");
    return 0;
}
