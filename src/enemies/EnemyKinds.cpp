/*
 * Maps an enemy kind to the look it is built with. Each case starts from the EnemyLook defaults
 * and changes only what sets the kind apart, so a field not named in a case keeps its default,
 * such as scale 1 for all but the boss.
 */
#include "enemies/EnemyKinds.h"

namespace clawline {

EnemyLook EnemyKinds::Look(EnemyKind kind) {
    EnemyLook look;
    // There is no default case: a value outside the enum comes back as the plain default look,
    // named "Enemy".
    switch (kind) {
    case EnemyKind::Walker:
        look.Name = "Walker";
        look.Body = ColorRGBA::FromHex(0xE84A3CFF);
        break;
    case EnemyKind::Puncher:
        look.Name = "Puncher";
        look.Body = ColorRGBA::FromHex(0xF28C28FF);
        look.Gear = EnemyGear::Gloves;
        break;
    case EnemyKind::Runner:
        look.Name = "Runner";
        look.Body = ColorRGBA::FromHex(0xF2C230FF);
        look.Gear = EnemyGear::Headband;
        break;
    case EnemyKind::ShieldBearer:
        look.Name = "ShieldBearer";
        look.Body = ColorRGBA::FromHex(0x3C7BE8FF);
        look.Gear = EnemyGear::Helmet;
        look.Shield = true;
        break;
    case EnemyKind::Rocketeer:
        look.Name = "Rocketeer";
        look.Body = ColorRGBA::FromHex(0x8E4AD9FF);
        look.Gear = EnemyGear::Goggles;
        look.RocketLauncher = true;
        break;
    case EnemyKind::Boss:
        look.Name = "Boss";
        look.Body = ColorRGBA::FromHex(0x6B2A3AFF);
        look.Gear = EnemyGear::Rank;
        // On a figure 2 units high at scale 1, this gives a boss 3.2 high.
        look.Scale = 1.6f;
        break;
    case EnemyKind::Friend:
        look.Name = "Friend";
        look.Body = ColorRGBA::FromHex(0x4CC26AFF);
        look.Gear = EnemyGear::Cap;
        look.Friend = true;
        break;
    }
    return look;
}

} // namespace clawline
