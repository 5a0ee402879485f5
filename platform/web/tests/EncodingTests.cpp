// The multipart encoder and URL escaping, without a network.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/web/MultipartForm.h"
#include "platform/web/Url.h"
#include "platform/web/UrlEscape.h"

namespace korvan::web {
namespace {

using ::testing::HasSubstr;

// Feeds fixed inputs to the multipart encoder, the escaping functions and the URL readers and
// compares the results byte for byte. The encoder's boundary is read back from its result, so
// expected bodies are built around it. The hostile inputs, such as quotes and line breaks in names
// or a host hidden behind user info, check that text from outside can't change the structure
// around it. This helper turns the encoded bytes into a string for those comparisons.
std::string AsString(const Bytes& data) { return std::string(data.begin(), data.end()); }

TEST(MultipartForm, EncodesSectionsInOrderUnderItsBoundary) {
    auto form = EncodeMultipartForm({MultipartFormSection::Field("model", "whisper-1"),
                                     MultipartFormSection::Field("meta", "{}", "application/json"),
                                     MultipartFormSection::File("file", Bytes{'R', 'I', 'F', 'F'}, "file.wav")});
    const std::string& b = form.Boundary;
    EXPECT_EQ(b.size(), 40u);
    EXPECT_EQ(form.ContentType, "multipart/form-data; boundary=" + b);
    // Each section is a boundary line, its headers, a blank line and the content. A plain field
    // has no Content-Type line, while a file given without a type gets application/octet-stream.
    EXPECT_EQ(AsString(form.Body),
              "--" + b + "\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\nwhisper-1\r\n" +
              "--" + b + "\r\nContent-Disposition: form-data; name=\"meta\"\r\nContent-Type: application/json\r\n\r\n{}\r\n" +
              "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file.wav\"\r\n" +
              "Content-Type: application/octet-stream\r\n\r\nRIFF\r\n" +
              "--" + b + "--\r\n");
    auto empty = EncodeMultipartForm({});
    EXPECT_EQ(AsString(empty.Body), "--" + empty.Boundary + "--\r\n") << "an empty form is just its closing line";
}

TEST(MultipartForm, NamesCannotBreakOutOfTheirHeader) {
    auto form = EncodeMultipartForm(
        {MultipartFormSection::File("a\"b", Bytes{'x'}, "evil\r\nContent-Type: text/html\r\n\r\n.png")});
    std::string body = AsString(form.Body);
    // Only the quote and the line breaks are replaced: a"b becomes a%22b and each CR LF becomes
    // %0D%0A. The colon and slash stay, being harmless inside the quoted value.
    EXPECT_THAT(body, HasSubstr("name=\"a%22b\"; filename=\"evil%0D%0AContent-Type: text/html%0D%0A%0D%0A.png\""));
    // A content type stands unquoted in its header, and a line break in it is refused instead of
    // escaped.
    EXPECT_THROW(EncodeMultipartForm({MultipartFormSection::Field("f", "v", "text/plain\r\nX-Evil: 1")}),
                 std::invalid_argument);
}

TEST(UrlEscape, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        std::string text, segment, query;
    };
    // The two forms differ in two places. A space is %20 in a path but + in a query, and a segment
    // that is exactly "." or ".." is escaped because URL handling would take it as a step in the
    // path. "../x" keeps its dots, since its escaped slash makes it one ordinary segment.
    for (const Case& c : {
             Case{"plain-Text_1.2~", "plain-Text_1.2~", "plain-Text_1.2~"},
             Case{"a b", "a%20b", "a+b"},
             Case{"a/b?c#d", "a%2Fb%3Fc%23d", "a%2Fb%3Fc%23d"},
             Case{"k=v&x+y", "k%3Dv%26x%2By", "k%3Dv%26x%2By"},
             Case{"100%", "100%25", "100%25"},
             Case{"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
             Case{"", "", ""},
             Case{".", "%2E", "."},
             Case{"..", "%2E%2E", ".."},
             Case{"...", "...", "..."},
             Case{"../x", "..%2Fx", "..%2Fx"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapePathSegment(c.text), c.segment);
        EXPECT_EQ(EscapeQueryValue(c.text), c.query);
        EXPECT_EQ(UnescapeQueryValue(c.query), c.text) << "unescaping gives the text back";
    }
    EXPECT_EQ(UnescapeQueryValue("100%"), "100%") << "a lone percent sign stays";
    // In "%4g" the second digit is not hexadecimal and the last "%4" has only one digit, so both
    // pass through unchanged.
    EXPECT_EQ(UnescapeQueryValue("%4g%4"), "%4g%4");
    EXPECT_EQ(UnescapeQueryValue("%c3%A9"), "\xC3\xA9") << "hex digits in either case";
}

TEST(Url, ReadsHostSchemeAndQuery) {
    struct Case {
        const char* url;
        std::optional<std::string> host;
        const char* scheme;
        const char* query;
    };
    for (const auto& c : {
             Case{"https://Share.Example.com/a?b=1#c", "share.example.com", "https", "b=1"},
             Case{"HTTP://user:p@ss@host.test:8080/x", "host.test", "http", ""},
             Case{"https://evil.test/?next=https://share.example.com", "evil.test", "https", "next=https://share.example.com"},
             Case{"https://share.example.com.evil.test/", "share.example.com.evil.test", "https", ""},
             Case{"http://[::1]:99/p", "[::1]", "http", ""},
             Case{"korvan://?uuid=1", std::nullopt, "korvan", "uuid=1"},
             Case{"share.example.com/x", std::nullopt, "", ""},
             Case{"https://h.test#frag?no", "h.test", "https", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlHost(c.url), c.host);
        EXPECT_EQ(UrlScheme(c.url), c.scheme);
        EXPECT_EQ(UrlQuery(c.url), c.query);
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs are split before they are unescaped, so the %26 in b's value becomes an ampersand
    // without starting a new pair. The empty piece between && is dropped, a name without = gets an
    // empty value, and an empty name is kept.
    EXPECT_EQ(ParseQuery("a=1&&b=x+y%26z&flag&=v"), (Pairs{{"a", "1"}, {"b", "x y&z"}, {"flag", ""}, {"", "v"}}));
}

}  // namespace
}  // namespace korvan::web
