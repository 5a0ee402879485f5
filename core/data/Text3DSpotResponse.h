/*
 * Holds the text and its look in a nested Properties object, matching the nested JSON object, with
 * the font's URL and byte size beside it. The accessors forward to that object, and only height
 * and depth have setters.
 */
#pragma once
// A 3D text spot (type 18): letters built from a downloaded font. Sizes in centimetres.

#include "core/data/SpotResponse.h"

namespace korvan {

class Text3DSpotResponse final : public SpotResponse {
public:
    enum class Alignments { Left = 0, Center = 1, Right = 2 };

    // The text and its look, under "text3D".
    class Properties {
    public:
        std::string Text;
        // Letter height.
        float HeightInCm = 100;
        // Extrusion depth.
        float DepthInCm = 10;
        // The type needs its namespace here because the member of the same name hides it inside
        // the class.
        korvan::Color Color = korvan::Color::White();
        Alignments Alignment = Alignments::Left;

        static void Describe(JsonFields<Properties>& fields);
    };

    // Read from "textBlob", and reported together with its size as the spot's one download.
    std::string FontUrl;
    std::int64_t FontSizeInBytes = 0;

    const Properties& properties() const { return properties_; }
    const std::string& Text() const { return properties_.Text; }
    korvan::Color Color() const { return properties_.Color; }
    Alignments Alignment() const { return properties_.Alignment; }
    float HeightInCm() const { return properties_.HeightInCm; }
    void SetHeightInCm(float height) { properties_.HeightInCm = height; }
    float DepthInCm() const { return properties_.DepthInCm; }
    void SetDepthInCm(float depth) { properties_.DepthInCm = depth; }

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<Text3DSpotResponse>& fields);

private:
    Properties properties_;
};

}  // namespace korvan
