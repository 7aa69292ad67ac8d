// Reading battle.json.
#include "content/database/BattleReader.h"

#include <algorithm>

#include "content/database/ContentDatabase.h"
#include "content/database/ContentLimits.h"
#include "content/database/WorldLabelReader.h"

namespace game {

namespace {
constexpr float MIN_POINT_DISTANCE = 0.01f;
constexpr int MAX_HEARTS = 10;
constexpr int BATTLE_GRID_CELLS = 10;  // the battle grid is 5 columns by 2 rows
}  // namespace

void BattleReader::Read(ContentReader& r) {
    BattleSettings& b = db_.battle_;
    const engine::JsonValue& root = r.root();
    b.autoStart = r.Bool(root, "", "autoStart", true);

    ReadPath(r, root);

    if (const engine::JsonValue* castle = r.Object(root, "", "castle")) {
        b.castle.maxHp = r.Int(*castle, "castle", "maxHp", std::nullopt, 1, MAX_HEARTS);
        b.castle.fullHeartSprite = r.String(*castle, "castle", "fullHeartSprite", std::nullopt);
        b.castle.emptyHeartSprite = r.String(*castle, "castle", "emptyHeartSprite", std::nullopt);
        b.castle.damageFlashColor = r.Color(*castle, "castle", "damageFlashColor", std::nullopt);
    }

    if (const engine::JsonValue* text = r.Object(root, "", "damageText")) {
        DamageTextSettings& t = b.damageText;
        t.speed = r.Float(*text, "damageText", "speed", std::nullopt, 0.0f);
        t.showTime = r.Float(*text, "damageText", "showTime", std::nullopt, POSITIVE);
        t.fadeTime = r.Float(*text, "damageText", "fadeTime", std::nullopt, POSITIVE);
        t.fontSize = r.Int(*text, "damageText", "fontSize", std::nullopt, 8, 200);
        t.poolSize = r.Int(*text, "damageText", "poolSize", std::nullopt, 1, MAX_POOL_SIZE);
        if (t.fadeTime > t.showTime) {
            r.Error("damageText.fadeTime", "must not be longer than showTime");
            t.fadeTime = t.showTime;
        }
    }

    if (const engine::JsonValue* camera = r.Object(root, "", "camera")) {
        b.camera.position = r.Vec3(*camera, "camera", "position", std::nullopt);
        b.camera.lookAt = r.Vec3(*camera, "camera", "lookAt", std::nullopt);
        b.camera.fieldOfView = r.Float(*camera, "camera", "fieldOfView", std::nullopt, 10.0f, 120.0f);
        if (glm::distance(b.camera.position, b.camera.lookAt) < MIN_POINT_DISTANCE)
            r.Error("camera.lookAt", "must differ from the camera's position");
    }

    if (const engine::JsonValue* a = r.Object(root, "", "ambiance")) {
        AmbianceSettings& s = b.ambiance;
        s.skyColor = r.Color(*a, "ambiance", "skyColor", std::nullopt);
        s.horizonColor = r.Color(*a, "ambiance", "horizonColor", std::nullopt);
        s.groundColor = r.Color(*a, "ambiance", "groundColor", std::nullopt);
        s.shadowColor = r.Color(*a, "ambiance", "shadowColor", std::nullopt);
        s.fogColor = r.Color(*a, "ambiance", "fogColor", std::nullopt);
        s.linearFogStart = r.Float(*a, "ambiance", "linearFogStart", std::nullopt, 0.0f);
        s.linearFogDepth = r.Float(*a, "ambiance", "linearFogDepth", std::nullopt, POSITIVE);
    }

    const engine::JsonValue& environments = r.Array(root, "", "environments", true, 1);
    r.ForEachObject(environments, "environments", [&](const engine::JsonValue& entry, const std::string& at) {
        EnvironmentSettings e;
        e.name = r.String(entry, at, "name", std::nullopt);
        e.groundColor = r.Color(entry, at, "groundColor", std::nullopt);
        e.pathColor = r.Color(entry, at, "pathColor", std::nullopt);
        b.environments.push_back(std::move(e));
    });

    const engine::JsonValue& locked = r.Array(root, "", "lockedCells", false);
    r.ForEachObject(locked, "lockedCells", [&](const engine::JsonValue& entry, const std::string& at) {
        LockedCellSettings cell;
        cell.cellIndex = r.Int(entry, at, "cellIndex", std::nullopt, 1, BATTLE_GRID_CELLS);
        cell.unlockCost = r.Int(entry, at, "unlockCost", std::nullopt, 0, 100000);
        for (const LockedCellSettings& other : b.lockedCells)
            if (other.cellIndex == cell.cellIndex) r.Error(ContentReader::Join(at, "cellIndex"), "is locked twice");
        b.lockedCells.push_back(cell);
    });

    if (const engine::JsonValue* turret = r.Object(root, "", "placeholderTurret")) {
        b.turret.position = r.Vec3(*turret, "placeholderTurret", "position", std::nullopt);
        b.turret.interval = r.Float(*turret, "placeholderTurret", "interval", std::nullopt, 0.05f);
        b.turret.damage = r.Float(*turret, "placeholderTurret", "damage", std::nullopt, POSITIVE);
        b.turret.color = r.Color(*turret, "placeholderTurret", "color", std::nullopt);
    }

    ReadDragFeedback(r, root);
    if (const engine::JsonValue* eraser = r.Object(root, "", "eraserCaption")) {
        b.eraserCaption = r.String(*eraser, "eraserCaption", "text", std::nullopt);
        if (const engine::JsonValue* label = r.Object(*eraser, "eraserCaption", "label"))
            b.eraserLabel = ReadWorldLabelLook(r, *label, "eraserCaption.label");
    }
}

void BattleReader::ReadDragFeedback(ContentReader& r, const engine::JsonValue& root) {
    const engine::JsonValue* feedback = r.Object(root, "", "dragFeedback");
    if (!feedback) return;
    DragFeedbackLook& f = db_.battle_.dragFeedback;
    const std::string at = "dragFeedback";
    f.fitsColor = r.Color(*feedback, at, "fitsColor", std::nullopt);
    f.mergeColor = r.Color(*feedback, at, "mergeColor", std::nullopt);
    f.blockedColor = r.Color(*feedback, at, "blockedColor", std::nullopt);
    f.reasonSeconds = r.Float(*feedback, at, "reasonSeconds", std::nullopt, 0.5f, 30.0f);
    if (const engine::JsonValue* reasons = r.Object(*feedback, at, "reasons")) {
        const std::string p = ContentReader::Join(at, "reasons");
        f.locked = r.String(*reasons, p, "locked", std::nullopt);
        f.differentHero = r.String(*reasons, p, "differentHero", std::nullopt);
        f.noRoomWide = r.String(*reasons, p, "noRoomWide", std::nullopt);
        f.noRoomTall = r.String(*reasons, p, "noRoomTall", std::nullopt);
        f.noRoomSquare = r.String(*reasons, p, "noRoomSquare", std::nullopt);
        f.noRoomSingle = r.String(*reasons, p, "noRoomSingle", std::nullopt);
    }
}

void BattleReader::ReadPath(ContentReader& r, const engine::JsonValue& root) {
    const engine::JsonValue& points = r.Array(root, "", "path", true, 2);
    std::vector<glm::vec3>& path = db_.battle_.path;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string at = ContentReader::Index("path", i);
        const engine::JsonValue& p = points[i];
        const bool numbers = p.is_array() && p.size() == 3 &&
                             std::all_of(p.begin(), p.end(), [](const engine::JsonValue& v) { return v.is_number(); });
        if (!numbers) {
            r.Error(at, "expected [x, y, z]");
            continue;
        }
        const glm::vec3 point(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // A zero-length segment gives walking enemies no direction to face.
        if (!path.empty() && glm::distance(path.back(), point) < MIN_POINT_DISTANCE) {
            r.Error(at, "repeats the point before it; consecutive points must differ");
            continue;
        }
        path.push_back(point);
    }
}

}  // namespace game
