#pragma once
// An enemy of the run. Until the enemies are built, this stand-in carries what
// the run world reads of one (its kind and hit points, for the boss bar) on the
// placeholder frame.

#include "stage/media/Sprite.h"

class KXNpc : public stage::Sprite {
public:
    // An enemy of an NPC_TYPE; null (logged) when the placeholder frame is missing.
    static KXNpc* createNpc(int type);
    static KXNpc* createWithSpriteFrame(stage::SpriteFrame* frame, int type);

    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual int getHp() const { return Hp; }
    virtual void setHp(int hp) { Hp = hp; }
    virtual int getHpMax() const { return HpMax; }
    virtual void setHpMax(int hp) { HpMax = hp; }

    KXNpc() = default;

private:
    int Type = 0;
    int Hp = 0;
    int HpMax = 0;
};
