// Objects of the game database as Lua userdata: identity, naming, typed getters, setValue with its
// type table and errors, links, relative paths and argument checks.
#include "LuaTestGame.h"

#include "data/model/RetargetedLink.h"
#include "data/model/TObjectList.h"
#include "script/lua/LuaObjectBinding.h"

namespace luatest {
namespace {

// One case: a Lua function body and the text its returned value must show.
struct TExpressionCase
{
    const char* expression;
    const char* expected;
};

TEST_F(LuaTest, ObjectsShowTheirNameAndIdentity)
{
    const TObjectId& id = game.GetId();
    // An object shows its name followed by its table and id. The game's table appears as -1.
    EXPECT_EQ(Eval("game"), (game.GetName() + wxString::Format(" (-1,%d)", id.fObjectId)).utf8_string());
    EXPECT_EQ(Eval("emptyObject"), "---Empty---");
    EXPECT_EQ(Eval("kitchen"), wxString::Format("Kitchen (4,%d)", kitchen.GetId().fObjectId).utf8_string());
    EXPECT_EQ(Eval("kitchen:getId().id"), std::to_string(kitchen.GetId().fObjectId));
    EXPECT_EQ(Eval("door:getParent():getName()"), "Kitchen");
    // Every getParent call makes a new userdata, so two handles to the same parent are not
    // rawequal.
    EXPECT_EQ(Eval("rawequal(door:getParent(), door:getParent())"), "false");
    EXPECT_EQ(Eval("kitchen:getParent():getId().tableId"), "-1");
    // The game is the top object, so its parent is the empty object.
    EXPECT_EQ(Eval("game:getParent():isEmpty()"), "true");
}

const TExpressionCase kSetAndGet[] = {
    {"value:setValue(VValueInt, 2.5) return value:getInt(VValueInt)", "2"},
    {"value:setValue(VValueInt, 3.5) return value:getInt(VValueInt)", "4"},
    {"value:setValue(VValueInt, -7) return value:getInt(VValueInt)", "-7"},
    {"condition:setValue(VConditionValue, 0) return condition:getBool(VConditionValue)", "true"},
    {"condition:setValue(VConditionValue, false) return condition:getBool(VConditionValue)", "false"},
    {"value:setValue(VValueString, 'Grüße') return value:getStr(VValueString)", "Grüße"},
    {"particle:setValue(VParticleXPos, 2.75) return particle:getFloat(VParticleXPos)", "2.75"},
    {"kitchen:setValue(VSceneBackgroundMusic, 'music/a\\\\b.ogg') return kitchen:getPath(VSceneBackgroundMusic)",
     "music/a\\b.ogg"},
    {"door:setValue(VObjectPosition, {x=3.9, y=-3.9}) local p = door:getPoint(VObjectPosition) return p.x .. ',' .. p.y",
     "3,-3"},
    {"door:setValue(VObjectPosition, {x=5}) local p = door:getPoint(VObjectPosition) return p.x .. ',' .. p.y", "5,0"},
    {"kitchen:setValue(VSceneScrollableArea, {x=1, y=2, width=3, height=4}) "
     "return kitchen:getRect(VSceneScrollableArea).height",
     "4"},
    {"kitchen:setValue(VSceneSprite, {path='bg.png', cutting={x=0, y=0, width=10, height=20}}) "
     "return kitchen:getSprite(VSceneSprite).path .. kitchen:getSprite(VSceneSprite).cutting.height",
     "bg.png20"},
    {"door:setValue(VObjectPolygon, {{x=1, y=2}, DIVIDING_POINT, {x=3, y=4}}) "
     "local p = door:getPoints(VObjectPolygon) return #p .. ' ' .. p[2].x",
     "3 -10000"},
    {"kitchen:setValue(VSceneSavegameAreas, {{x=1, y=2, width=3, height=4}, {x=5, y=6, width=7, height=8}}) "
     "return kitchen:getRects(VSceneSavegameAreas)[2].width",
     "7"},
    {"game:setValue(VGameCurrentScene, hall) return game:getLink(VGameCurrentScene):getName()", "Hall"},
    {"game:setValue(VGameCurrentScene, 'Scenes[Kitchen]') return game:getLink(VGameCurrentScene):getName()",
     "Kitchen"},
    {"game:setValue(VGameCurrentScene, '(-1,-1)') return game:getLink(VGameCurrentScene):isEmpty()", "true"},
    {"game:setValue(VGameCurrentScene, kitchen) game:clearLink(VGameCurrentScene) "
     "return game:getLink(VGameCurrentScene):isEmpty()",
     "true"},
    {"hero:setValue(VCharacterItems, {door, 'Scenes[Kitchen].SceneObjects[Big Table.[1]'}) "
     "local items = hero:getLinks(VCharacterItems) return #items .. items[1]:getName() .. items[2]:getName()",
     "2DoorBig Table.[1"},
    {"value:setValue(VValueInt, 9) value:setValue(VValueInt, nil) value:setValue(VValueInt, print) "
     "return value:getInt(VValueInt)",
     "9"},
    {"kitchen:setName('Scullery') local name = kitchen:getName() kitchen:setName('Kitchen') return name", "Scullery"},
    {"kitchen:setName(5) return kitchen:getName()", "Kitchen"},
    {"return select('#', value:getInt('1'))", "0"},
    {"return select('#', value:getInt(0/0))", "0"},
    {"return select('#', value:getInt(2^31))", "0"},
    {"return select('#', kitchen:getObject(3))", "0"},
    {"return value:getInt(VValueInt + 0.4)", "9"},
    {"return kitchen:getObject(''):getName()", "Kitchen"},
    {"return kitchen:getObject('.SceneObjects[Door]'):getParent():getName()", "Kitchen"},
    {"return #kitchen:getLinks(VSceneObjects)", "2"},
    {"return #kitchen:getPaths(VSceneObjects) + #kitchen:getInts(VSceneObjects) + #particle:getFloats(VParticleXPos)",
     "0"},
    {"return emptyObject:getInt(VValueInt)", "-1"},
    {"return emptyObject:getName()", ""},
    {"return emptyObject:getLink(VGameCurrentScene):isEmpty()", "true"},
};

TEST_F(LuaTest, SetValueStoresByValueTypeAndGettersReadBack)
{
    for (const auto& c : kSetAndGet) {
        SCOPED_TRACE(c.expression);
        // Cleared for each case so the error check sees only this case's messages.
        log.Clear();
        // Wrapping each case in a function lets it use return. The result goes into a global that
        // Eval reads back.
        ASSERT_TRUE(Run((std::string("result = (function() ") + c.expression + " end)()").c_str()));
        EXPECT_EQ(Eval("result"), c.expected);
        // A conversion that succeeds must not log any error.
        EXPECT_TRUE(Messages(wxLOG_Error).empty());
    }
}

// Writes travel both ways: a script write is seen by GetInt, and writes made from C++ are seen by
// the script's getters.
TEST_F(LuaTest, ScriptWritesNotifyAndReachTheDatabase)
{
    ASSERT_TRUE(Run("value:setValue(VValueInt, 41)"));
    EXPECT_EQ(value.GetInt(XN_ValueInt), 41);
    ASSERT_TRUE(game.SetLinkAny(XN_GameCurrentScene, false));
    EXPECT_EQ(Eval("game:getLink(VGameCurrentScene):isAnyObject()"), "true");
    TFloatList curve{0.25f, 0.75f};
    ASSERT_TRUE(particle.SetFloats(XN_ParticleBlendColorCurve0, curve, false));
    EXPECT_EQ(Eval("table.concat(particle:getFloats(VParticleBlendColorCurve0), ',')"), "0.25,0.75");
}

// An error case: the script, and a fragment the error log must contain. A %d in the fragment is
// filled with value's object id.
struct TErrorCase
{
    const char* script;
    const char* message;
};

// A failing setValue names the object and its table. A non-number field index adds "first argument
// is not a number". Wrong value types, NaN, numbers out of the field's range, a curve list of the
// wrong shape and unresolvable link paths give a plain "failed". Foreign userdata and a non-object
// self raise argument errors, and a number inside a point list raises Lua's own indexing error.
const TErrorCase kSetValueErrors[] = {
    {"emptyObject:setValue(VValueInt, 1)", "call to setValue on object  (eGame,-1) failed\n"},
    {"value:setValue('53', 1)", "call to setValue on object Counter (eValues,%d) failed, first argument is not a number.\n"},
    {"value:setValue(nil, 1)", "failed, first argument is not a number.\n"},
    {"value:setValue(0/0, 1)", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, 0/0)", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, 2^40)", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, true)", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, 'text')", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, {})", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"value:setValue(VValueInt, game)", "call to setValue on object Counter (eValues,%d) failed\n"},
    {"particle:setValue(VParticleXPos, 1e39)", "failed\n"},
    {"particle:setValue(VParticleBlendColorCurve0, {1, 2})", "failed\n"},
    {"game:setValue(VGameCurrentScene, 'Scenes[Nowhere]')", "failed\n"},
    {"hero:setValue(VCharacterItems, {door, 'Scenes[Nowhere]'})", "failed\n"},
    {"game:setValue(VGameCurrentScene, createSprite('x'))",
     "bad argument #2 to 'setValue' (Brelloquin.TBrelloquinObject expected, got userdata)"},
    {"door:setValue(VObjectPolygon, {{x=1, y=2}, 5})", "attempt to index a number value"},
    {"game.getInt(VValueInt)", "bad argument #1 to 'getInt' (Brelloquin.TBrelloquinObject expected, got number)"},
    {"local s = createSprite('x') game.isEmpty(s)",
     "bad argument #1 to 'isEmpty' (Brelloquin.TBrelloquinObject expected, got userdata)"},
};

TEST_F(LuaTest, SetValueAndArgumentErrorsEndTheRun)
{
    for (const auto& c : kSetValueErrors) {
        SCOPED_TRACE(c.script);
        // Cleared for each case so that Contains matches only this case's error.
        log.Clear();
        EXPECT_FALSE(Run(c.script));
        EXPECT_TRUE(log.Contains(wxString::Format(c.message, value.GetId().fObjectId), wxLOG_Error));
    }
    TObjectList items;
    // None of the failed item-list writes left links on hero, so GetLinks reports false.
    EXPECT_FALSE(hero.GetLinks(XN_CharacterItems, false, items));
}

// A script sets links as the game does: one into another table than its field's is refused.
TEST_F(LuaTest, ALinkIntoAnotherTableIsRefused)
{
    // A valid scene link is set first, so the refused write can be seen not to replace it.
    ASSERT_TRUE(Run("game:setValue(VGameCurrentScene, hall)"));
    log.Clear();
    EXPECT_FALSE(Run("game:setValue(VGameCurrentScene, door)"));
    // The warning names the field and the target, then states the table mismatch. The run also
    // ends with the setValue error.
    EXPECT_TRUE(log.Contains(WrongTableLinkText(game, XN_GameCurrentScene, door) +
                                 "Objects points outside table Scenes; it is refused",
                             wxLOG_Warning));
    EXPECT_TRUE(log.Contains("call to setValue on object", wxLOG_Error));
    EXPECT_EQ(game.GetLink(XN_GameCurrentScene), hall);
}

// A list with one entry of another table is refused whole, with the error a single link raises.
TEST_F(LuaTest, ALinkListWithAnEntryOfAnotherTableIsRefusedWhole)
{
    // door belongs to the right table and hall does not. The list stays empty, so door was not
    // stored either.
    EXPECT_FALSE(Run("game:setValue(VGameItems, {door, hall})"));
    EXPECT_TRUE(log.Contains(WrongTableLinkText(game, XN_GameItems, hall) +
                                 "Scenes points outside table Objects; it is refused",
                             wxLOG_Warning));
    EXPECT_TRUE(log.Contains("call to setValue on object", wxLOG_Error));
    EXPECT_EQ(0, game.GetListLength(XN_GameItems)) << "nothing of the list is stored";
}

TEST_F(LuaTest, AFailedRelativePathGivesTheEmptyObject)
{
    // An unknown field in the path logs an error and yields the empty object instead of raising.
    EXPECT_EQ(Eval("kitchen:getObject('.NoSuchField[Door]'):isEmpty()"), "true");
    EXPECT_TRUE(log.Contains("Unknown data-field \"NoSuchField\".", wxLOG_Error));
}

TEST_F(LuaTest, AFinalisedObjectRaisesInsteadOfBeingRead)
{
    // Calls the object metatable's __gc directly on a live handle, which finalises it without
    // waiting for collection. Later uses from Lua must then raise, and ToObject must refuse it.
    lua_State* L = TLuaHost::GetState();
    ASSERT_TRUE(Run("victim = door"));
    luaL_getmetatable(L, kObjectMetatableName);
    lua_getfield(L, -1, "__gc");
    lua_getglobal(L, "victim");
    // __gc receives the handle as its single argument, and lua_call pops both the function and the
    // argument.
    lua_call(L, 1, 0);
    // Pops the metatable pushed by luaL_getmetatable.
    lua_pop(L, 1);
    EXPECT_FALSE(Run("victim:getName()"));
    EXPECT_TRUE(log.Contains("calling 'getName' on bad self (finalised Brelloquin.TBrelloquinObject)", wxLOG_Error));
    // A finalised handle inside a list is refused too, with the same message.
    EXPECT_FALSE(Run("hero:setValue(VCharacterItems, {victim})"));
    EXPECT_TRUE(log.Contains("finalised Brelloquin.TBrelloquinObject", wxLOG_Error));
    lua_getglobal(L, "victim");
    TBrelloquinObject handle;
    // On the C++ side, conversion returns false rather than raising.
    EXPECT_FALSE(TLuaHost::ToObject(handle, -1));
    // Pops the victim so the stack is left as the test found it.
    lua_pop(L, 1);
}

} // namespace
} // namespace luatest
