/*
 * Checks that a notebook reads with its notes, and that a note built in code is written in the
 * form used for creation. The notebook test reads its fixture once and reuses the result to check
 * that the password is not written. The note test sends one record through two serializers, then
 * reads it back to show what precision remains.
 */
#include <gtest/gtest.h>

#include "backend/records/SpaceNotebookResponse.h"
#include "backend/tests/records/RecordTestSupport.h"
#include "core/json/CoreJsonConverters.h"

using namespace korvan;
using korvan::testing::PlainAppSerializer;
using korvan::testing::ReadBackendFixture;

namespace {

SpaceNotebookResponse ReadNotebook() {
    return PlainAppSerializer().Deserialize<SpaceNotebookResponse>(ReadBackendFixture("notebook.json"));
}

}  // namespace

TEST(SpaceNotebook, ReadsItsNotesButNeverThePassword) {
    const auto notebook = ReadNotebook();
    EXPECT_EQ(notebook.Id, Guid::Parse("b0000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(notebook.Code, "NB42");
    EXPECT_EQ(notebook.Name, "Maintenance notes");
    EXPECT_EQ(notebook.Password, "");
    ASSERT_EQ(notebook.Notes.size(), 2u);

    const auto& first = notebook.Notes[0];
    EXPECT_EQ(first.SpotId, Guid::Parse("5f0c1e2a-7b3d-4c8e-9a10-000000000001"));
    EXPECT_EQ(first.IconId, 3);
    EXPECT_EQ(first.Message, "Loose railing here");
    // All five decimals survive reading; the cut to four happens when a position is written.
    EXPECT_FLOAT_EQ(first.Position.x, 1.23456f);
    ASSERT_EQ(first.Attachments.size(), 2u);
    EXPECT_FALSE(first.Attachments[0].IsNew());
    EXPECT_TRUE(first.Attachments[1].IsNew());

    const auto& second = notebook.Notes[1];
    EXPECT_FALSE(second.SpotId.has_value());  // "spotId": null
    EXPECT_EQ(second.IconId, -1);
    EXPECT_EQ(second.Position, Vector3(0, 2, 3));  // a text component is skipped
    EXPECT_TRUE(second.Attachments.empty());

    // The copy is given a password first, so the missing key shows that even a set one is left
    // out.
    auto withPassword = notebook;
    withPassword.Password = "secret";
    EXPECT_FALSE(nlohmann::json::parse(PlainAppSerializer().Serialize(withPassword)).contains("password"));
}

TEST(SpaceNote, IsWrittenForCreationWithFourDecimalsAndWithoutAbsentSpot) {
    SpaceNoteResponse note;
    note.NotebookId = Guid::Parse("b0000000-0000-4000-8000-000000000001");
    note.Message = "New";
    // Chosen to tell cutting from rounding: 0.123456 becomes 0.1234 where rounding gives 0.1235,
    // and -0.00009 becomes 0 where rounding gives -0.0001.
    note.Position = Vector3(0.123456f, 2.0f, -0.00009f);
    // The member names its converter, so even a serializer without the app's converters cuts it.
    const JsonDotNetSerializer coreOnly(CoreJsonConverters());
    // The cast gives both list items the same pointer type, without which the list's type cannot
    // be deduced.
    for (const IJsonSerializer* serializer : {&PlainAppSerializer(), static_cast<const IJsonSerializer*>(&coreOnly)}) {
        const auto written = nlohmann::json::parse(serializer->Serialize(note));
        EXPECT_EQ(written["noteId"], Guid().ToString());
        EXPECT_EQ(written["icon"], -1);
        EXPECT_FALSE(written.contains("spotId"));
        EXPECT_FLOAT_EQ(written["position"]["x"].get<float>(), 0.1234f);
        EXPECT_FLOAT_EQ(written["position"]["y"].get<float>(), 2.0f);
        EXPECT_FLOAT_EQ(written["position"]["z"].get<float>(), 0.0f);
        // An empty list is still written, unlike the absent spot, whose key is dropped.
        EXPECT_EQ(written["attachments"], nlohmann::json::array());
    }
    const auto again = PlainAppSerializer().Deserialize<SpaceNoteResponse>(PlainAppSerializer().Serialize(note));
    EXPECT_FLOAT_EQ(again.Position.x, 0.1234f);
    EXPECT_FLOAT_EQ(again.Position.z, 0.0f);
}
