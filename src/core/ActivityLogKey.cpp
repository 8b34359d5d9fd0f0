#include "core/ActivityLogCipher.h"

namespace korvane {

// The broker's reader holds the private half of this key and the same checksum key; a
// deployment replaces them through the activity-log key settings.
const TActivityLogKey& DefaultActivityLogKey() {
    static const TActivityLogKey key{
        "C1BD49CD173D62E781CD7E49975E3FAF82C49D9D2D48B37D9F36204986483391"
        "9D1D0EFDCD78DB146950678915F748B164ECEC5FD7797BBCD61B840517CE5390"
        "05274979AA20AEAAA277A47FF2AC7FC2F1E4C1D2B98B40E4F146897EBCB5A18B"
        "09E722F14026AA3A86A094589382F2846F2E5261A03173B094C9A78C472822A9",
        "010001",
        "<@YKp*2ShcawKSGzR5BGnUMx?=R]t81]~X7avK|tbEA|X@;~R{CcT1YTPA7^fkp^UC4twD5&k@b#3)s?"
        "%z^E8-|QjiMKz4QOY56HE;/!PTiod1}8dD<zWHzkFGSx!U!N@:VK0^k-]vpl0&7n8:hrol5z/lPy>N^A"
        "exU0kIS0<b8?,o-k^7>dPpwpZ-^o?u$k&|B[PBnhG7Q#[_<y^J_m_CQ)).2uQ&,7yX[)LAfB>O21E&V2"
        "YHccmo1aCy^Esth~FJc<WBw}>k)Z58(WiW$Q(m^={]!q~4%TVBpLK7-T%xX6~0W7_l+>~7B)}R@8oN+L"
        "9/n5<)n;~yKcn0C=(#h4RPg)x7kEMQ+9B!;G;7R~[B8G8z/(n~vwjjI(K-Lc>p]Ij64Me&v]@7VC]n0m"
        "4&p0ir50!j!Eu&q~n_W(XL.[8|b$Uuh.S?Ekk_;8}#b<QA7./45[:LiUMU0h=AXTr/w-K-HJG6yL#ct0"
        "LoCoQbrlYa.(PgnN8_^duPfO*/O6uVy2s}:}Q8LTUc>rs=CxmJ:a{:f(UM9QqXt&^KLKE}(ZCukP$u.L"
        "Vy/[?{scEN-K<iNYkV#YXt03uyyHy3[d54sk5,=#3er^J}(lk<IbZ.M0h9UEdE?qnY&Os0[SbJ&0Ygns"
        "]KAhe5tD5Y=]n]V0<MBxa4+coOb.8|p~peJp>3xAnK=xo{y_HL3;TC>?w~&;;4gykn.x^0ZLEnZ+ni.X"
        "AVc?gxuSw(PW!C@PeO@]qLOypMog4!Ajr^Z:XPHNZC_%y[AInYB#68WkLW&-t6Tu,0^S<UU+m,O,Geud"
        "*d26m_rq#wIWsC:$Gx#.eIv&v!:1B5D=F>vH[/SuAo:[;[P!{i{HAOryF)?njQWz2&TH{M_)].0i<0)="
        "f*qdq&)H]FVxTbUvtN^h(s5_R3Hu,>{;OA}7X</&]eU"};
    return key;
}

} // namespace korvane
