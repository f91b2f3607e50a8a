<resources>
	<resource name="credits" type="resource_scene">
		<object name="page" motion="demo.credits">
			<geometry name="shade" model="demo.plain" color="0.06 0.08 0.14 1" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
			<object name="names">
				<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text_id="demo\credits\title" local="1 0 0 0 1 0 0 0 1 312 600 -1"/>
				<text name="made" font_id="1" text_color="1 1 1 1" model="controls.line" alignment="cc" text_id="demo\credits\made" local="1 0 0 0 1 0 0 0 1 312 545 -1"/>
				<text name="engine_role" font_id="1" text_color="0.7 0.8 1 1" model="controls.line" alignment="cc" text_id="demo\credits\engine_role" local="1 0 0 0 1 0 0 0 1 312 470 -1"/>
				<text name="engine" font_id="0" text_color="1 1 1 1" model="controls.line" alignment="cc" text_id="demo\credits\engine" local="1 0 0 0 1 0 0 0 1 312 435 -1"/>
				<text name="pictures_role" font_id="1" text_color="0.7 0.8 1 1" model="controls.line" alignment="cc" text_id="demo\credits\pictures_role" local="1 0 0 0 1 0 0 0 1 312 365 -1"/>
				<text name="pictures" font_id="0" text_color="1 1 1 1" model="controls.line" alignment="cc" text_id="demo\credits\pictures" local="1 0 0 0 1 0 0 0 1 312 330 -1"/>
				<text name="fonts_role" font_id="1" text_color="0.7 0.8 1 1" model="controls.line" alignment="cc" text_id="demo\credits\fonts_role" local="1 0 0 0 1 0 0 0 1 312 260 -1"/>
				<text name="fonts" font_id="0" text_color="1 1 1 1" model="controls.line" alignment="cc" text_id="demo\credits\fonts" local="1 0 0 0 1 0 0 0 1 312 225 -1"/>
				<text name="thanks" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text_id="demo\credits\thanks" local="1 0 0 0 1 0 0 0 1 312 140 -1"/>
			</object>
		</object>
	</resource>
</resources>
