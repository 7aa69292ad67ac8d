// Reading battle.json.
#include "content/database/BattleReader.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/database/BoardLayout.h"
#include "content/database/ContentDatabase.h"
#include "content/database/ContentLimits.h"
#include "content/database/WorldLabelReader.h"

namespace game {

namespace {
// Points closer than this count as the same one, for path points, the path's end at the castle,
// and the camera and its target.
constexpr float MIN_POINT_DISTANCE = 0.01f;
constexpr int MAX_HEARTS = 10;
constexpr int BATTLE_GRID_CELLS = 10;  // the battle grid is 5 columns by 2 rows
constexpr float MIN_SCENERY_SCALE = 0.2f;
constexpr float MAX_SCENERY_SCALE = 4.0f;
constexpr Named<SceneryKind> SCENERY_KINDS[] = {{"Tree", SceneryKind::Tree},
                                                {"Pine", SceneryKind::Pine},
                                                {"Rock", SceneryKind::Rock},
                                                {"Bush", SceneryKind::Bush}};

// A point on the ground written [x, z]; empty after reporting anything else.
std::optional<glm::vec2> GroundPoint(ContentReader& r, const engine::JsonValue& p, const std::string& at) {
    const bool numbers = p.is_array() && p.size() == 2 &&
                         std::all_of(p.begin(), p.end(), [](const engine::JsonValue& v) { return v.is_number(); });
    if (!numbers) {
        r.Error(at, "expected [x, z]");
        return std::nullopt;
    }
    return glm::vec2(p[0].get<float>(), p[1].get<float>());
}

// {:g} drops trailing zeros, so (1.5, 3.0) is printed as "(1.5, 3)" in error messages.
std::string Describe(glm::vec2 p) { return fmt::format("({:g}, {:g})", p.x, p.y); }
}  // namespace

// Fills the database's battle settings section by section. Faults are reported to the reader and
// reading goes on, so one run can list many of them; settings may therefore be incomplete or out
// of range until the error count is checked. The castle must be read before ReadMaps, which
// compares paths and scenery with its position.
void BattleReader::Read(ContentReader& r) {
    BattleSettings& b = db_.battle_;
    const engine::JsonValue& root = r.root();
    b.autoStart = r.Bool(root, "", "autoStart", true);

    if (const engine::JsonValue* castle = r.Object(root, "", "castle")) {
        b.castle.position = r.Vec3(*castle, "castle", "position", std::nullopt);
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
        // A fade cannot outlast the text it belongs to. With showTime 1 and fadeTime 1.5, the
        // error is reported and fadeTime becomes 1, so the settings keep the rule even after the
        // fault.
        if (t.fadeTime > t.showTime) {
            r.Error("damageText.fadeTime", "must not be longer than showTime");
            t.fadeTime = t.showTime;
        }
    }

    if (const engine::JsonValue* camera = r.Object(root, "", "camera")) {
        b.camera.position = r.Vec3(*camera, "camera", "position", std::nullopt);
        b.camera.lookAt = r.Vec3(*camera, "camera", "lookAt", std::nullopt);
        b.camera.fieldOfView = r.Float(*camera, "camera", "fieldOfView", std::nullopt, 10.0f, 120.0f);
        // With both points in one place there would be no direction to look in.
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

    ReadMaps(r, root);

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
        // Cell numbers start at 1, so the first cell is 1 and the last is 10, not 0 to 9.
        cell.cellIndex = r.Int(entry, at, "cellIndex", std::nullopt, 1, BATTLE_GRID_CELLS);
        cell.unlockCost = r.Int(entry, at, "unlockCost", std::nullopt, 0, 100000);
        // Compares with the cells stored so far. A repeated cell is still stored, so three entries
        // for cell 4 give three errors: one for the second entry and two for the third.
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

// Without a dragFeedback object the look keeps the values it already had. The nested reasons are
// handled the same way, so colours can be read even when the texts are absent.
void BattleReader::ReadDragFeedback(ContentReader& r, const engine::JsonValue& root) {
    const engine::JsonValue* feedback = r.Object(root, "", "dragFeedback");
    if (!feedback) return;
    DragFeedbackLook& f = db_.battle_.dragFeedback;
    const std::string at = "dragFeedback";
    f.fitsColor = r.Color(*feedback, at, "fitsColor", std::nullopt);
    f.mergeColor = r.Color(*feedback, at, "mergeColor", std::nullopt);
    f.blockedColor = r.Color(*feedback, at, "blockedColor", std::nullopt);
    f.eraserHoverColor = r.Color(*feedback, at, "eraserHoverColor", std::nullopt);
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

// Reads each map's path before its scenery, because scenery is tested against the path. The name
// is judged last, so faults in the path and scenery of an unnamed or duplicate map still get
// reported. A map with a faulty path is stored all the same if its name is usable.
void BattleReader::ReadMaps(ContentReader& r, const engine::JsonValue& root) {
    std::vector<MapSettings>& maps = db_.battle_.maps;
    r.ForEachObject(r.Array(root, "", "maps", true, 1), "maps", [&](const engine::JsonValue& entry, const std::string& at) {
        MapSettings map;
        map.name = r.String(entry, at, "name", std::nullopt);
        const bool pathSound = ReadPath(r, entry, at, map);
        ReadScenery(r, entry, at, map, pathSound);
        if (map.name.empty()) return;
        // Each accepted map is stored before the next entry is read, so the first map with a name
        // keeps it and later ones are dropped.
        if (db_.FindMap(map.name)) {
            r.Error(ContentReader::Join(at, "name"), "\"" + map.name + "\" is used by an earlier map");
            return;
        }
        maps.push_back(std::move(map));
    });
}

// Returns true only when at least two points were kept and no error was added since the call
// began. Errors from earlier sections do not count: with 3 on entry and 3 at the end, the path is
// sound. The result tells ReadScenery whether testing against this path makes sense.
bool BattleReader::ReadPath(ContentReader& r, const engine::JsonValue& entry, const std::string& at, MapSettings& map) {
    const size_t errors = r.ErrorCount();
    const std::string pathAt = ContentReader::Join(at, "path");
    const engine::JsonValue& points = r.Array(entry, at, "path", true, 2);
    std::vector<glm::vec3>& path = map.path;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string pointAt = ContentReader::Index(pathAt, i);
        const std::optional<glm::vec2> ground = GroundPoint(r, points[i], pointAt);
        // A malformed point is skipped and the rest are still checked. Its neighbours then become
        // consecutive, so the later tests see one leg running straight between them.
        if (!ground) continue;
        // The file's second number is z; the path lies flat at y 0.
        const glm::vec3 point(ground->x, 0.0f, ground->y);
        // A zero-length segment gives walking enemies no direction to face.
        if (!path.empty() && glm::distance(path.back(), point) < MIN_POINT_DISTANCE) {
            r.Error(pointAt, "repeats the point before it; consecutive points must differ");
            continue;
        }
        // Clamping changes a point only if x or z is out of range, so any difference means it lies
        // outside. The point is kept despite the error, which lets the castle and grid checks
        // below still run on the whole path.
        if (*ground != glm::clamp(*ground, PATH_AREA.lo, PATH_AREA.hi))
            r.Error(pointAt, Describe(*ground) + " lies outside the ground the camera shows, " +
                                 Describe(PATH_AREA.lo) + " to " + Describe(PATH_AREA.hi));
        path.push_back(point);
    }
    // One point or none forms no leg, so there is nothing further to check.
    if (path.size() < 2) return false;
    const glm::vec3 castle = db_.battle_.castle.position;
    // The distance includes height, and path points have y 0, so the castle's own y must also be
    // within 0.01 of 0 for a path to reach it.
    if (glm::distance(path.back(), castle) >= MIN_POINT_DISTANCE)
        r.Error(pathAt, "ends at " + Describe({path.back().x, path.back().z}) + ", not at the castle " +
                            Describe({castle.x, castle.z}));
    // Heroes stand on the grids: a path under a cell would walk enemies through them.
    for (const GroundCell& cell : BoardCells()) {
        // Leg i runs from point i to point i + 1; a negative result means that no leg touches the
        // cell.
        const int leg = FirstLegCovering(path, cell.rect);
        if (leg < 0) continue;
        r.Error(ContentReader::Index(pathAt, static_cast<size_t>(leg)),
                fmt::format("the leg from here to the next point runs under a cell of {}", cell.grid));
        // One report per path is enough, since a leg crossing a grid would often repeat the error
        // for several of its cells.
        break;
    }
    return r.ErrorCount() == errors;
}

// Stores the pieces that pass each test in turn: path, grid cells, then castle. The first conflict
// is reported and drops the piece, so one piece gives at most one placement error, and the other
// entries are still read.
void BattleReader::ReadScenery(ContentReader& r, const engine::JsonValue& entry, const std::string& at,
                               MapSettings& map, bool pathSound) {
    const std::string listAt = ContentReader::Join(at, "scenery");
    r.ForEachObject(r.Array(entry, at, "scenery", false), listAt, [&](const engine::JsonValue& e, const std::string& eAt) {
        SceneryItem item;
        const std::optional<SceneryKind> kind = r.Choice(e, eAt, "kind", SCENERY_KINDS, "scenery kind");
        // Tree is only a filler for an unknown kind, so that scale and position are still read and
        // their faults reported. The piece itself is dropped below, where `kind` is tested.
        item.kind = kind.value_or(SceneryKind::Tree);
        item.scale = r.Float(e, eAt, "scale", 1.0f, MIN_SCENERY_SCALE, MAX_SCENERY_SCALE);
        const std::string positionAt = ContentReader::Join(eAt, "position");
        const engine::JsonValue& position = r.Array(e, eAt, "position", true, 2);
        if (position.empty()) return;  // reported
        const std::optional<glm::vec2> ground = GroundPoint(r, position, positionAt);
        if (!ground || !kind) return;
        item.position = *ground;
        // Computed from the whole item, so position, kind and scale must be set before this line.
        const GroundRect footprint = SceneryFootprint(item);
        // Against a faulty path (reported) every piece would repeat its fault.
        if (pathSound && FirstLegCovering(map.path, footprint) >= 0) {
            r.Error(positionAt, "stands on the path");
            return;
        }
        for (const GroundCell& cell : BoardCells())
            if (Overlap(footprint, cell.rect)) {
                r.Error(positionAt, fmt::format("stands on {}", cell.grid));
                return;
            }
        // Uses the castle position read earlier in Read, not one belonging to the map: all maps
        // share the same castle.
        if (Overlap(footprint, CastleFootprint(db_.battle_.castle.position))) {
            r.Error(positionAt, "stands on the castle");
            return;
        }
        map.scenery.push_back(item);
    });
}

}  // namespace game
