#include "script/NameTable.h"
#include "script/BuiltinCatalogue.h"
#include "script/PointStream.h"
#include "script/Signal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(NameTable, DuplicateNamesAreRefusedWithTheirMessages) {
    TVarSet table;
    table.AddConstant("CLOSE", DefinedValue(1));
    EXPECT_EQ(MessageOf([&] { table.AddConstant("close", DefinedValue(2)); }), "Var close alredy exist !");
    EXPECT_EQ(MessageOf([&] { table.AddVar(std::make_unique<TexprVar>("Close", DefinedValue(2))); }),
              "Var Close alredy exist !");
    table.Add(std::make_unique<TexprVar>("close", DefinedValue(3)), false); // no check without the flag
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Find("cLoSe")->Value, DefinedValue(1));

    TVarSet arrays;
    arrays.AddDataArray("OPEN", nullptr);
    EXPECT_EQ(MessageOf([&] { arrays.AddDataArray("open", nullptr); }),
              "Input data vector open alredy exist !");
    arrays.AddFunction("f", {_pKindSimple}, false);
    arrays.AddFunction("f", {_pKindString}, false);
    EXPECT_EQ(MessageOf([&] { arrays.AddFunction("F", {_pKindVector}, false); }),
              "Function F alredy exist !");

    EXPECT_EQ(MessageOf([&] { arrays.FindFunction("open"); }), "open is not a TexprFunc");
    EXPECT_EQ(MessageOf([&] { arrays.FindDataArray("f"); }), "f is not a TexprDataProvider");
    EXPECT_EQ(arrays.FindDataArray("none"), nullptr);

    TcustomFunc user;
    TexprFunc builtin;
    EXPECT_EQ(MessageOf([&] { user.Assign(builtin); }), "Can not assign TexprFunc to TcustomFunc");
    EXPECT_EQ(MessageOf([&] { builtin.Assign(user); }), "Can not assign TcustomFunc to TexprFunc");
}

TEST(NameTable, OverloadChoiceByCountAndStringPositions) {
    TVarSet simpleFirst;
    TexprFunc& simple = simpleFirst.AddFunction("f", {_pKindSimple}, false);
    TexprFunc& text = simpleFirst.AddFunction("f", {_pKindString}, false);
    EXPECT_EQ(simpleFirst.FindOverload("F", {_pKindString}), &text);
    EXPECT_EQ(simpleFirst.FindOverload("f", {_pKindVector}), &simple);
    EXPECT_EQ(simpleFirst.FindOverload("f", {_pKindVector, _pKindVector}), nullptr);

    TVarSet vectorFirst;
    TexprFunc& vector = vectorFirst.AddFunction("f", {_pKindVector}, false);
    EXPECT_THROW(vectorFirst.AddFunction("f", {_pKindSimple}, false), EexprVarException);
    EXPECT_EQ(vectorFirst.FindOverload("f", {_pKindVector}), &vector);
}

TEST(NameTable, UserFunctionsFromDefinitionsAndPackages) {
    TSignal definition;
    definition.ShortName = "MyInd";
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "Period";
    definition.Parameters.Add(std::move(period));
    auto src = CreateParameterForType(PropertyTypeDescriptors()[4]);
    src->Name = "Src";
    definition.Parameters.Add(std::move(src));

    TVarSet library;
    TcustomFunc& f = library.AddUserFunction(definition);
    EXPECT_EQ(f.Name, "MyInd");
    EXPECT_TRUE(f.AcceptsUndefined);
    EXPECT_EQ(f.ArgKinds, (std::vector<TpKinds>{_pKindSimple, _pKindVector}));
    TpKinds kind = _pKindString;
    EXPECT_EQ(f.ParamIndex("src", kind), 1);
    EXPECT_EQ(kind, _pKindVector);
    EXPECT_EQ(f.ParamIndex("none", kind), -1);
    EXPECT_EQ(library.FindUserFunction(definition), &f);

    Tpackage package;
    TVarSet empty;
    package.AddTable(&empty);
    package.AddTable(&library);
    package.AddTable(&library);
    EXPECT_EQ(package.Count(), 2);
    auto copy = package.FindUserFunction("myind");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &f);
    EXPECT_EQ(copy->Definition, &definition);
    EXPECT_EQ(copy->ParamNames, f.ParamNames);
    EXPECT_EQ(package.FindUserFunction("other"), nullptr);

    auto removed = library.RemoveUserFunction(definition);
    EXPECT_EQ(removed.get(), &f);
    EXPECT_EQ(library.Count(), 0);

    TNameSpace space;
    space.Enter("A");
    space.Enter("b");
    space.Leave("a");
    EXPECT_FALSE(space.IsCompiling("A"));
    EXPECT_TRUE(space.IsCompiling("B"));
    EXPECT_TRUE(space.Contains("a"));
}

TEST(NameTable, ConstantsAndDataArrays) {
    TVarSet constants;
    constants.AddNull();
    constants.AddStdConstants();
    EXPECT_EQ(constants.Count(), 14);
    EXPECT_TRUE(constants.Find("null")->Value.Undefined);
    EXPECT_EQ(constants.Find("tri")->Value, DefinedValue(4));
    EXPECT_DOUBLE_EQ(constants.Find("Pi")->Value.Value, 3.141592653589793);
    EXPECT_EQ(constants.Find("both_position_active")->Value, DefinedValue(3));
    EXPECT_TRUE(TVarSet::IsConstantName("percent"));
    EXPECT_FALSE(TVarSet::IsConstantName("NULL"));

    TstreamPointDataBrowser a;
    for (double v : {1.0, 2.0, 3.0, 4.0})
        a.Append(DefinedValue(v));
    TVarSet arrays;
    arrays.AddDataArray("A", &a);
    arrays.SeekDataArrays(1);
    EXPECT_EQ(a.GetCurrent(), DefinedValue(2));
    arrays.CutStreams(1);
    EXPECT_EQ(a.LastIndex(), 1);
}
