/*
 * Turns form sections into one request body. EncodeMultipartForm first rejects unusable content
 * types, then draws a boundary that no section's data contains, and only then writes each part as
 * header lines, a blank line and the data. The returned content type has to travel with the body,
 * as a receiver splits the parts by the boundary it names.
 */
#include "platform/web/MultipartForm.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

namespace korvan::web {
namespace {

std::string QuotedValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '"': out += "%22"; break;
            case '\r': out += "%0D"; break;
            case '\n': out += "%0A"; break;
            default: out += c;
        }
    }
    return out;
}

std::string RandomBoundary() {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the closing NUL: 62 characters give 63, so the
    // last index is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string boundary(40, '0');
    for (char& c : boundary) c = kAlphabet[pick(random)];
    return boundary;
}

bool Contains(const Bytes& data, std::string_view text) {
    return std::search(data.begin(), data.end(), text.begin(), text.end()) != data.end();
}

void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

MultipartFormSection MultipartFormSection::Field(std::string name, std::string_view value,
                                                 std::string contentType) {
    return {std::move(name), Bytes(value.begin(), value.end()), {}, std::move(contentType)};
}

MultipartFormSection MultipartFormSection::File(std::string name, Bytes data, std::string fileName,
                                                std::string contentType) {
    return {std::move(name), std::move(data), std::move(fileName), std::move(contentType)};
}

EncodedMultipartForm EncodeMultipartForm(const std::vector<MultipartFormSection>& sections) {
    for (const auto& section : sections) {
        // Content types go into the header unescaped, so a line break would start a new header
        // line. The explicit length of 3 keeps the NUL in the searched set.
        if (section.ContentType.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw std::invalid_argument(
                fmt::format("content type of form section '{}' has a line break or NUL", section.Name));
    }

    std::string boundary;
    // Draws again while the data of any section contains the boundary, which would otherwise cut
    // that part short.
    do {
        boundary = RandomBoundary();
    } while (std::any_of(sections.begin(), sections.end(),
                         [&](const MultipartFormSection& s) { return Contains(s.Data, boundary); }));

    EncodedMultipartForm form;
    for (const auto& section : sections) {
        std::string head = fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", boundary,
                                       QuotedValue(section.Name));
        std::string contentType = section.ContentType;
        if (!section.FileName.empty()) {
            head += fmt::format("; filename=\"{}\"", QuotedValue(section.FileName));
            if (contentType.empty()) contentType = "application/octet-stream";
        }
        head += "\r\n";
        if (!contentType.empty()) head += fmt::format("Content-Type: {}\r\n", contentType);
        head += "\r\n";
        Append(form.Body, head);
        form.Body.insert(form.Body.end(), section.Data.begin(), section.Data.end());
        // This line break belongs to the delimiter that follows, not to the data, so binary
        // content comes back unchanged.
        Append(form.Body, "\r\n");
    }
    // Written even for an empty list, whose body is then just this closing line.
    Append(form.Body, fmt::format("--{}--\r\n", boundary));
    form.Boundary = boundary;
    form.ContentType = "multipart/form-data; boundary=" + boundary;
    return form;
}

}  // namespace korvan::web
